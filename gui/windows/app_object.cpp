#include "gui/windows/app_object.h"

#include "foundation/string_parser.h"
#include "platform/files.h"

namespace ZTools {
namespace {

ZAppObject* application = nullptr;
platform::Window main_window;

ZPath& ExecutablePath() {
    static ZPath path;
    return path;
}

// An argument is quoted, or ends at a blank, a tab or a quote. A quote that is never closed runs to the end.
ZString ReadArgument(ZStringParser& parser) {
    ZString argument;
    const auto first = static_cast<char>(parser.PeekChar());
    if (first == '"' || first == '\'') {
        parser.Skip(1);
        parser.ReadSpanExcluding({&first, 1}, argument);
        parser.Skip(1);
    } else {
        parser.ReadSpanExcluding(" \t'\"", argument);
    }
    return argument;
}

void SplitCommandLine(std::string_view command_line, ZStringList& arguments) {
    ZStringParser parser{ZString(command_line)};
    for (parser.SkipIncluding(" \t"); parser.PeekChar() != 0; parser.SkipIncluding(" \t")) {
        const ZString argument = ReadArgument(parser);
        if (!argument.IsEmpty()) arguments.Add(argument);
    }
}

}  // namespace

ZAppObject* ZAppObject::GetApplication() { return application; }

platform::Window ZAppObject::GetMainWindow() { return main_window; }

const ZPath& ZAppObject::GetExecutablePath() { return ExecutablePath(); }

ZAppObject::ZAppObject() { application = this; }

ZAppObject::~ZAppObject() {
    for (void* memory : adopted_) ::operator delete(memory);
    if (application == this) application = nullptr;
}

int ZAppObject::HandleMessage(const platform::Message& message) {
    switch (message.kind) {
        case platform::MessageKind::kDestroy:
            main_window = {};
            platform::queue::PostQuit(0);
            return kMessageHandled;
        case platform::MessageKind::kActivate: OnActivate(message.active, message.minimized); return kMessageHandled;
        default: return ZWindowObject::HandleMessage(message);
    }
}

void ZAppObject::Attach(platform::Window window) {
    ZWindowObject::Attach(window);
    main_window = window;
}

int ZAppObject::Initialize(std::string_view command_line, platform::ShowCommand /*show*/) {
    SplitCommandLine(command_line, arguments_);
    ExecutablePath().SetPath(platform::ExecutablePath().value_or(""));
    return kOk;
}

void ZAppObject::OnIdle() { platform::queue::Wait(); }

void ZAppObject::AdoptObject(void* memory) {
    if (memory && std::find(adopted_.begin(), adopted_.end(), memory) == adopted_.end()) adopted_.push_back(memory);
}

}  // namespace ZTools
