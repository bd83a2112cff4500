// A host with a recording markup type, in a folder of its own and with its message boxes caught.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "markup/events.h"
#include "markup/script_host.h"
#include "platform/dialog.h"
#include "tests/support/environment.h"
#include "tests/support/temp_folder.h"

namespace ZTools {

// Writes every event into the journal as "name: description".
struct Recorder : IEventListener {
    static inline std::vector<std::string> journal;
    // The entry that starts with this text is answered with kRefusal.
    static inline std::string refused;
    static constexpr int kRefusal = kZMLIllegalValue;
    static inline int alive = 0;

    explicit Recorder(const char* text) : declaration(text) { ++alive; }
    ~Recorder() override { --alive; }
    int HandleEvent(ZEvent* event) override;

    // The events as far as the refused one, which is among them.
    static std::vector<std::string> UpToRefusal(const std::vector<std::string>& events) {
        return {events.begin(), std::find(events.begin(), events.end(), refused) + 1};
    }

    const char* declaration;
    std::string name;
    ZMLObjectNode* node = nullptr;
    bool owned_elsewhere = false;
};

template <const char* kDeclaration>
std::unique_ptr<IEventListener> NewRecorder() {
    return std::make_unique<Recorder>(kDeclaration);
}

// "needs" names an object to depend on.
inline constexpr char kBox[] = "interface_shape::box size? text? needs? (...)";
inline constexpr char kDot[] = "interface_shape::dot ()";

class HostFixture : public testing::Test {
protected:
    HostFixture();
    ~HostFixture() override;

    // Parses the body within a root element.
    int Parse(const std::string& body) { return host_.ParseText(("<zml>" + body + "</zml>").c_str()); }
    // The declared value of a node's property.
    std::string Property(const char* path, const char* name);
    // The names of a node's children, each followed by a blank.
    std::string ChildNames(const char* path);

    template <typename Class>
    Class* Get(const char* interface_name, const char* path) {
        Class* object = nullptr;
        EXPECT_EQ(host_.GetObjectAs(interface_name, path, &object), kOk) << path;
        return object;
    }

    test::TempFolder folder_;
    test::ScopedCurrentDirectory current_directory_{folder_.Path()};
    std::vector<platform::Dialog> boxes_;
    platform::ScopedDialogPresenter presenter_{[this](const platform::Dialog& box) {
        boxes_.push_back(box);
        return platform::DialogAnswer::kOk;
    }};
    ZMLScriptHost host_;
};

// The text, count times.
std::string Repeated(const std::string& text, int count);

}  // namespace ZTools
