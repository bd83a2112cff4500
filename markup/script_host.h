// The markup engine: it keeps the registered tags and types, parses texts into one tree of
// declarations, creates and destroys branches of that tree as objects, and finds them by path.
//
// Operations answer 0 or an error code and let no ZError out. Failures of parsing, of type
// registration and of an object's events are also shown in a message box; lookups are silent.
#pragma once

#include <memory>
#include <vector>

#include "foundation/error.h"
#include "foundation/path.h"
#include "foundation/string.h"
#include "markup/host/import_stack.h"
#include "markup/host/object_builder.h"
#include "markup/host/variables.h"
#include "markup/interfaces.h"
#include "markup/object_node.h"

namespace ZTools {

class ZMLParseContext;

class ZMLScriptHost : public ZMLParser, public ZMLTagParser {
public:
    ZMLScriptHost() = default;
    ZMLScriptHost(const ZMLScriptHost&) = delete;
    ZMLScriptHost& operator=(const ZMLScriptHost&) = delete;
    ~ZMLScriptHost() override;

    // Registers the built-in tags and types and makes the root of the tree.
    int Initialize();
    // Destroys every object and forgets everything but the script directory.
    int Uninitialize();

    int RegisterTagHandler(ZMLTagFactory factory);
    int RegisterType(ZMLFactory factory);
    // Lets documents name an object that they do not declare. It must outlive their objects.
    int RegisterExternalObject(const char* interface_name, const char* name, IEventListener* object);

    // What was declared before a failure stays declared.
    int ParseText(const char* text);
    int ParseFile(const char* path);

    // A branch is created whole or not at all.
    int CreateBranch(const char* path);
    int DestroyBranch(const char* path);

    bool IsDefined(const char* path);
    // The first object of that name and interface below parent_path; children come before
    // their subtrees.
    int FindDescendantObject(const char* interface_name, const char* name, const char* parent_path,
                             IEventListener** out);

    static const char* GetErrorString(const ZError& error);
    static const char* GetNodeInterfaceName(const ZMLObjectNode* node);
    static const char* GetNodeTypeName(const ZMLObjectNode* node);
    static const char* GetNodeName(const ZMLObjectNode* node);

    // The current directory while a text is parsed or a branch is created.
    void SetScriptDirectory(const char* folder);
    const char* GetScriptDirectory() const;

    // Leaves out as it is when there is no such variable.
    int GetVariable(const char* name, ZString& out) const;
    // Replaces $(variable) references and character entities.
    int ExpandValue(ZString& value) const;

    // ZMLParser
    int GetObject(const char* interface_name, const char* path, IEventListener** out) override;
    int GetChildObject(const char* interface_name, const char* name, ZMLObjectNode* parent,
                       IEventListener** out) override;
    int AddDependency(const char* path, ZMLObjectNode* dependent) override;

    // ZMLTagParser
    int AddChild(const char* name, ZMLObjectNode* parent, std::unique_ptr<ZMLObjectNode>& child) override;
    int FindChild(const char* name, ZMLObjectNode* parent, ZMLObjectNode** out) override;
    int FindObject(const char* path, ZMLObjectNode** out) override;
    int RegisterTypeDecl(std::unique_ptr<ZMLType> type) override;
    int FindType(const char* type_name, const ZMLType** out) override;
    int ImportFile(const char* path, ZMLTagHandler* handler) override;
    int SetVariable(const char* name, const char* value, bool is_const) override;

    // For the text parser.
    bool IsKnownTag(const char* name) const;
    std::unique_ptr<ZMLTagHandler> CreateTagHandler(const char* name) const;

private:
    friend class ZMLParseContext;

    struct TagRecord {
        ZString name;
        ZMLTagFactory factory;
    };
    struct ExternalObject {
        ZString interface_name;
        ZString name;
        IEventListener* object;
    };

    int DeclareType(ZMLFactory factory);
    int ParseAtRoot(ZMLParseContext& context);
    const TagRecord* FindTag(const char* name) const;
    const ZMLType* FindTypeByName(const char* type_name) const;
    const ZMLType* FindTypeByInterface(const char* interface_name) const;
    const ExternalObject* FindExternalObject(const char* name) const;
    int CheckChildName(const ZString& name, const ZMLObjectNode* parent) const;

    std::vector<TagRecord> tags_;
    std::vector<std::unique_ptr<ZMLType>> types_;
    std::vector<ExternalObject> external_objects_;
    std::unique_ptr<ZMLObjectNode> root_;  // Null while the host is not initialised.
    ZMLObjectBuilder builder_{this};
    ZMLVariables variables_;
    ZMLImportStack imports_;
    int open_elements_ = 0;  // Over all the texts being parsed, since imports nest their trees.
    ZPath script_directory_;
};

}  // namespace ZTools
