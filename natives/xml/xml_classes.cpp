// The script classes XmlDocument, XmlNode, XmlNodeIterator and XmlAttrIterator. A lookup that finds nothing answers 0,
// the empty text or null.
#include <functional>
#include <optional>

#include "foundation/xml_entities.h"
#include "natives/library.h"
#include "natives/xml/document.h"

namespace natives {
namespace {

using ZTools::ZMLDocument;
using ZTools::ZMLDocumentAttribute;
using ZTools::ZMLDocumentNode;
using ZTools::ZMLNodeHandle;
using ZTools::ZString;
using Path = std::string_view;

constexpr char kTimeStamp[] = "03.03.2011";
constexpr char kEnumerator[] = "delegate Enumerator(XmlNode node, var args);";

// All three are made for a node that exists, and an iterator with its cursor open.
struct XmlNode : ZMLNodeHandle {};
// Both iterators hold the parent whose entries they walk, not the entry they stand on. None of
// these types adds state, so each can be made by copying a handle.
struct XmlNodeIterator : ZMLNodeHandle {};
struct XmlAttrIterator : ZMLNodeHandle {};

// Runs an edit that adds nodes, which fails when they would lie too deep.
template <typename Edit>
void Grow(Edit&& edit) {
    // Whatever ZError the edit throws, Raise gets the one code ZIL_ERR_Unspecified. The edit's own
    // result does not pass through here, so a caller that needs it captures a variable, as
    // AddAttribute does.
    if (ZTools::CatchError(edit) != ZTools::kOk) Raise(ZIL_ERR_Unspecified);
}

// The value is copied, so the script holds no reference into the tree. Null becomes an empty
// optional, which lets the result of a lookup be passed in unchecked.
std::optional<ZString> ValueOf(const ZMLDocumentAttribute* attribute) {
    return attribute ? std::optional(attribute->value) : std::nullopt;
}

// Changes an attribute that exists and adds none, the counterpart of AddAttribute, which adds but
// changes none. For a missing attribute the answer is false and the tree stays as it was.
bool AssignTo(ZMLDocumentAttribute* attribute, const ZString& value) {
    if (attribute) attribute->value = value;
    return attribute != nullptr;
}

// The handle is a copy, so whatever the callback does with its node leaves this cursor alone.
void Enumerate(ZMLNodeHandle parent, const Delegate& fn, const ZILHandleRef& args) {
    // The end is looked up anew at each step, so children that the callback appends to this parent
    // are visited too. A parent without a node opens no cursor, and the callback is not called.
    for (parent.OpenChildCursor(); parent.IsOnChild(); parent.Children().Next()) {
        fn(XmlNode{parent.HandleAtChild()}, args);
    }
}

// XmlAttrIterator

ZMLDocumentAttribute* CurrentAttribute(XmlAttrIterator& self) {
    // Current() throws past the end; asking first lets the accessors answer with nothing instead.
    return self.IsOnAttribute() ? &self.Attributes().Current() : nullptr;
}

template <ZString ZMLDocumentAttribute::*kPart>
std::optional<ZString> GetPart(XmlAttrIterator& self) {
    if (const ZMLDocumentAttribute* attribute = CurrentAttribute(self)) return attribute->*kPart;
    return std::nullopt;
}

template <ZString ZMLDocumentAttribute::*kPart>
void SetPart(XmlAttrIterator& self, const ZString& text) {
    if (ZMLDocumentAttribute* attribute = CurrentAttribute(self)) attribute->*kPart = text;
}

// With two attributes, GotoNext answers 1 from the first and 0 from the second, which leaves the
// iterator past the end. There GotoNext and GotoPrev both answer 0 and stay put, until GotoFirst
// or GotoLast brings it back.
const NativeMember kAttrIteratorMembers[] = {
    {"accessor int Valid ();", [](XmlAttrIterator& self) { return self.IsOnAttribute(); }},
    {"accessor string Name ();", GetPart<&ZMLDocumentAttribute::name>},
    {"accessor Name (const string);", SetPart<&ZMLDocumentAttribute::name>},
    {"accessor string Value ();", GetPart<&ZMLDocumentAttribute::value>},
    {"accessor Value (const string);", SetPart<&ZMLDocumentAttribute::value>},
    {"method int GotoPrev ();", [](XmlAttrIterator& self) { return self.Attributes().Previous(); }},
    {"method int GotoNext ();", [](XmlAttrIterator& self) { return self.Attributes().Next(); }},
    {"method int GotoFirst ();", [](XmlAttrIterator& self) { return self.Attributes().First(); }},
    {"method int GotoLast ();", [](XmlAttrIterator& self) { return self.Attributes().Last(); }},
};

const NativeClass kAttrIteratorClass({
    .name = "XmlAttrIterator",
    .time_stamp = kTimeStamp,
    .description =
        "An iterator object that allows to iterate over a node's attributes and retrieve their names and values.",
    .objects = MadeByBodies<XmlAttrIterator>(),
    .members = kAttrIteratorMembers,
});

// XmlNodeIterator

std::optional<XmlNode> CurrentChild(ZMLNodeHandle& parent) {
    // The node shares the ownership of the tree, so it stays usable after the iterator moves on or
    // goes away.
    return parent.IsOnChild() ? std::optional(XmlNode{parent.HandleAtChild()}) : std::nullopt;
}

// kAdd is AddChild, which puts the node last, or InsertChild, which puts it before the current
// one. With the iterator on c in a, c, inserting b gives a, b, c and leaves the iterator on b.
// Failure shows through Grow, since the result is a constant 0.
template <void (ZMLNodeHandle::*kAdd)(int, const ZString&)>
int AddAtIterator(XmlNodeIterator& self, int kind, const ZString& name) {
    Grow([&] { std::invoke(kAdd, self, kind, name); });
    return 0;
}

const NativeMember kNodeIteratorMembers[] = {
    {"accessor int Valid ();", [](XmlNodeIterator& self) { return self.IsOnChild(); }},
    {"method XmlNode GetNode ();", [](XmlNodeIterator& self) { return CurrentChild(self); }},
    {"method int GotoPrev ();", [](XmlNodeIterator& self) { return self.Children().Previous(); }},
    {"method int GotoNext ();", [](XmlNodeIterator& self) { return self.Children().Next(); }},
    {"method int GotoFirst ();", [](XmlNodeIterator& self) { return self.Children().First(); }},
    {"method int GotoLast ();", [](XmlNodeIterator& self) { return self.Children().Last(); }},
    {"method int AddNode (const int type, const string name);", AddAtIterator<&ZMLNodeHandle::AddChild>},
    {"method int InsertNode (const int type, const string name);", AddAtIterator<&ZMLNodeHandle::InsertChild>},
    {"accessor string Name ();",
     [](XmlNodeIterator& self) {
         return self.IsOnChild() ? std::optional(self.Children().Current().name) : std::nullopt;
     }},
    {"accessor int Type ();",
     [](XmlNodeIterator& self) {
         // Past the end the script reads 0, which is also the number of kNode, so it takes Valid
         // to tell the two apart.
         return self.IsOnChild() ? std::optional(self.Children().Current().kind) : std::nullopt;
     }},
};

const NativeClass kNodeIteratorClass({
    .name = "XmlNodeIterator",
    .package = "XmlNode",
    .time_stamp = kTimeStamp,
    .description = "An iterator objec that allows to iterator over a node's child nodes.",
    .objects = MadeByBodies<XmlNodeIterator>(),
    .members = kNodeIteratorMembers,
});

// XmlNode

XmlNode AddElement(XmlNode& self, const ZString& name) {
    Grow([&] { self.AddChild(ZMLDocumentNode::kElement, name); });
    // AddChild left the cursor on the new element, so this is its handle; nothing may move the
    // cursor in between.
    return {self.HandleAtChild()};
}

// Unlike a path, this also finds comments and texts.
std::optional<XmlNode> FindChild(XmlNode& self, std::string_view name) {
    // Starts over at the first child, so of several matches the first in order is found. A text's
    // name is its characters: GetNode("hello") also finds a text that reads hello.
    self.OpenChildCursor();
    while (self.IsOnChild() && self.Children().Current().name.CompareNoCase(name) != 0) self.Children().Next();
    return CurrentChild(self);
}

template <typename Iterator, int (ZMLNodeHandle::*kOpenCursor)()>
Iterator NewIterator(XmlNode& self) {
    // Copies the handle and then opens a cursor in the copy, so iterators made from one node move
    // independently while their edits reach the same tree.
    Iterator iterator{self};
    (iterator.*kOpenCursor)();
    return iterator;
}

// Node() refers into the shared tree, so a new Name also shows through other handles on that node.
// The constants are the numbers that Type answers and that the iterator's AddNode and InsertNode
// take; kCData is the kind of a text.
const NativeMember kNodeMembers[] = {
    {kEnumerator},
    {"accessor int Type();", [](XmlNode& self) { return self.Node().kind; }},
    {"accessor string Name();", [](XmlNode& self) { return self.Node().name; }},
    {"accessor Name(const string);", [](XmlNode& self, const ZString& name) { self.Node().name = name; }},
    {"method XmlNode AddNode(const string name);", AddElement},
    {"method XmlNode GetNode(const string name);", FindChild},
    {"method int HasAttribute(const string name);",
     [](XmlNode& self, std::string_view name) { return self.Node().FindAttribute(name) != nullptr; }},
    {"method string GetAttribute(const string name);",
     [](XmlNode& self, std::string_view name) { return ValueOf(self.Node().FindAttribute(name)); }},
    {"method int SetAttribute(const string name, const string value);",
     [](XmlNode& self, std::string_view name, const ZString& value) {
         return AssignTo(self.Node().FindAttribute(name), value);
     }},
    {"method int AddAttribute(const string name, const string value);",
     [](XmlNode& self, const ZString& name, const ZString& value) { return self.Node().AddAttribute(name, value); }},
    {"method string GetCData();", [](XmlNode& self) { return self.GetInnerText(); }},
    {"method string GetText();", [](XmlNode& self) { return self.Node().GetText(); }},
    {"method Enumerate(Enumerator fn, var args);",
     [](XmlNode& self, const Delegate& fn, const ZILHandleRef& args) { Enumerate(self, fn, args); }},
    {"method XmlNodeIterator GetNodeIterator();", NewIterator<XmlNodeIterator, &ZMLNodeHandle::OpenChildCursor>},
    {"method XmlAttrIterator GetAttrIterator();", NewIterator<XmlAttrIterator, &ZMLNodeHandle::OpenAttributeCursor>},
    {"const int kNode", ZMLDocumentNode::kElement},
    {"const int kCData", ZMLDocumentNode::kText},
    {"const int kComment", ZMLDocumentNode::kComment},
};

const NativeClass kNodeClass({
    .name = "XmlNode",
    .time_stamp = kTimeStamp,
    .description = "A native type that represents a node in the XML document tree created by the XmlDocument class.",
    .objects = MadeByBodies<XmlNode>(),
    .refuses = kRefusesNew | kRefusesStatics | kRefusesPackage,
    .members = kNodeMembers,
});

// XmlDocument

ZMLDocumentAttribute* FindAttribute(ZMLDocument& self, Path path, std::string_view name) {
    // With create false a lookup adds no elements. A path that finds none gives a null node, which
    // ZMLDocument::FindAttribute accepts.
    return ZMLDocument::FindAttribute(self.FindNode(path, /*create=*/false), name);
}

ZString DocumentText(ZMLDocument& self) {
    ZString text;
    self.Write(text);
    return text;
}

bool AddAttribute(ZMLDocument& self, Path path, const ZString& name, const ZString& value) {
    // Stays false when the attribute exists already, and its value is then left alone. Unlike the
    // script's SetAttribute, this creates the missing elements of the path.
    bool added = false;
    Grow([&] { added = self.SetAttribute(path, name, value); });
    return added;
}

template <int (ZMLDocument::*kGet)(Path, ZString&)>
ZString GetTextAt(ZMLDocument& self, Path path) {
    // Starts out empty, and that is the answer for a path that names no element, as kGet's error
    // code is not passed on.
    ZString text;
    (self.*kGet)(path, text);
    return text;
}

template <int (ZMLDocument::*kPut)(Path, const ZString&)>
void PutTextAt(ZMLDocument& self, Path path, const ZString& text) {
    Grow([&] { (self.*kPut)(path, text); });
}

std::optional<XmlNode> GetNodeAt(ZMLDocument& self, Path path) {
    const XmlNode node{self.GetHandle(path)};
    // A handle without a node is turned into null here, because the methods of XmlNode call
    // Node(), which throws without one.
    return node.HasNode() ? std::optional(node) : std::nullopt;
}

// Takes a copy because XmlUnescapeChars works in place; the caller's text is left alone.
ZString Unescaped(ZString text) {
    ZTools::XmlUnescapeChars(text);
    return text;
}

// The constructor does not pass on Parse's code: from <a/><b> a script gets a document that holds
// a alone.
const NativeMember kDocumentMembers[] = {
    {kEnumerator},
    {"method XmlDocument();", Nothing<ZMLDocument>},
    {"method XmlDocument(const string str);", [](ZMLDocument& self, const ZString& text) { self.Parse(text); }},
    {"explicit string convertor();", DocumentText},
    {"method int HasAttribute(const string path, const string name);", Method<&ZMLDocument::HasAttribute>},
    {"method string GetAttribute(const string path, const string name);",
     [](ZMLDocument& self, Path path, std::string_view name) { return ValueOf(FindAttribute(self, path, name)); }},
    {"method int SetAttribute(const string path, const string name, const string value);",
     [](ZMLDocument& self, Path path, std::string_view name, const ZString& value) {
         return AssignTo(FindAttribute(self, path, name), value);
     }},
    {"method int AddAttribute(const string path, const string name, const string value);", AddAttribute},
    {"method string GetNodeCData(const string path);", GetTextAt<&ZMLDocument::GetNodeCData>},
    {"method string GetNodeText(const string path);", GetTextAt<&ZMLDocument::GetNodeText>},
    {"method AddNodeText(const string path, const string text);", PutTextAt<&ZMLDocument::AddNodeText>},
    {"method SetNodeText(const string path, const string text);", PutTextAt<&ZMLDocument::SetNodeText>},
    {"method XmlNode GetNode(const string path);", GetNodeAt},
    {"method Enumerate(const string path, Enumerator fn, var args);",
     [](ZMLDocument& self, Path path, const Delegate& fn, const ZILHandleRef& args) {
         Enumerate(self.GetHandle(path), fn, args);
     }},
    {"function string EscapeChars(const string s);", ZTools::XmlEscapeChars},
    {"function string UnescapeChars(const string s);", Unescaped},
};

}  // namespace

// The one class here outside the unnamed namespace; the other three are reached through family.
// The package text names the same three, so both lists change together.
const NativeClass kXmlDocumentClass({
    .name = "XmlDocument",
    .package = "XmlAttrIterator, XmlNodeIterator, XmlNode",
    .time_stamp = kTimeStamp,
    .description =
        "A class that represents a parsed XML document tree and provides methods to read and modify the document.",
    .family = {NativeProc<kNodeIteratorClass>, NativeProc<kAttrIteratorClass>, NativeProc<kNodeClass>},
    .objects = Owned<ZMLDocument>(),
    .returns_declaration = true,
    .members = kDocumentMembers,
});

}  // namespace natives
