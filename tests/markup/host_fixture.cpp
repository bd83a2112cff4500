/*
 * Sets up a host with two recording types and answers its events, noting each in a static journal
 * that the tests compare. The constructor resets that shared state, because it outlives a single
 * test, and the destructor checks that the host has released its recorders.
 */
#include "tests/markup/host_fixture.h"

namespace ZTools {

int Recorder::HandleEvent(ZEvent* event) {
    // Answered ahead of the journal, so registering a type leaves no entry.
    if (auto* question = dynamic_cast<ZMLEventGetTypeDecl*>(event)) {
        question->declaration = declaration;
        return kOk;
    }
    // Taken before the entry is written, so that Create already appears under the object's name.
    if (const auto* create = dynamic_cast<ZMLEventCreate*>(event)) {
        name = create->name;
        node = create->node;
    }
    if (auto* destroy = dynamic_cast<ZMLEventDestroy*>(event)) destroy->handled = owned_elsewhere;

    ZString description;
    dynamic_cast<ZMLEvent&>(*event).Describe(description);
    journal.push_back(name + ": " + description.Str());
    // Any string starts with an empty one, so without the first check an unset refused would
    // reject each event.
    if (!refused.empty() && journal.back().starts_with(refused)) return kRefusal;

    const auto* property = dynamic_cast<ZMLEventSetProperty*>(event);
    const bool is_dependency = property && std::string_view(property->name) == "needs";
    return is_dependency ? property->host->AddDependency(property->value, node) : kOk;
}

HostFixture::HostFixture() {
    Recorder::journal.clear();
    Recorder::refused.clear();
    EXPECT_EQ(host_.Initialize(), kOk);
    EXPECT_EQ(host_.RegisterType(NewRecorder<kBox>), kOk);
    EXPECT_EQ(host_.RegisterType(NewRecorder<kDot>), kOk);
}

HostFixture::~HostFixture() {
    // A refusal left over from the test must not disturb the teardown.
    Recorder::refused.clear();
    host_.Uninitialize();
    EXPECT_EQ(Recorder::alive, 0);
}

std::string HostFixture::Property(const char* path, const char* name) {
    ZMLObjectNode* node = nullptr;
    if (host_.FindObject(path, &node) != kOk) return "(no node)";
    for (const ZMLProperty& property : node->properties) {
        if (property.name == name && property.has_value) return property.value.Str();
    }
    return "(no value)";
}

std::string HostFixture::ChildNames(const char* path) {
    ZMLObjectNode* node = nullptr;
    if (host_.FindObject(path, &node) != kOk) return "(no node)";
    std::string names;
    for (const auto& child : node->children) names += child->name.Str() + " ";
    return names;
}

std::string Repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

}  // namespace ZTools
