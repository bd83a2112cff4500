// The markup types "parameters" and "vstparameters": groups of parameters, and of further groups,
// that give each parameter a user index. Members are not owned and drop out when they are deleted.
#pragma once

#include <vector>

#include "markup/parameters/parameter.h"
#include "markup/weak_ref.h"

namespace ZTools {

inline constexpr char kParameterListInterface[] = "interface_zparameterlist";

// Lists look their provider up as this external object.
inline constexpr char kIndexProviderInterface[] = "interface_indexprovider";
inline constexpr char kDefaultIndexProvider[] = "defaultindexprovider";

// The counter from which all lists of a document draw user indices.
struct ZUniqueIndexProvider : IEventListener {
    int HandleEvent(ZEvent* /*event*/) override { return kOk; }

    int next_index = 0;
};

class ZParameterList : public ZMLObject {
public:
    int GetParameterCount() const;
    // Asks the direct parameters only, with ghosts followed.
    bool HasIndex(int index) const;
    // By user index, nested lists included.
    ZParameter* FindParameter(int index, bool follow) const;
    // By position; null outside the list.
    ZParameter* GetParameter(int position) const;
    int GetListCount() const;
    ZParameterList* GetList(int position) const;

    // Both reach into the nested lists.
    void NotifyAll();
    void SetAllDirty();

    // Keeps the parameter's user index unless this list has it already, or draws one.
    int AddParameter(ZParameter* parameter);
    int AddList(ZParameterList* list);

private:
    const char* GetDeclaration() const override;
    bool AcceptsChildren() const override { return true; }
    int OnCreate() override;
    int OnChildFinish(const ZMLChild& child) override;
    ZParameter* FindDirectParameter(int index, bool follow) const;

    ZUniqueIndexProvider* index_provider_ = nullptr;
    // Deleted members are swept out on reading.
    mutable std::vector<ZMLWeakRef<ZParameter>> parameters_;
    mutable std::vector<ZMLWeakRef<ZParameterList>> lists_;
};

class ZVstParamList : public ZParameterList {
    const char* GetDeclaration() const override;
};

}  // namespace ZTools
