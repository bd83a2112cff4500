// Turns SDL's key, text and mouse events into the layer's messages.
#pragma once

#include <SDL_events.h>

#include <vector>

#include "platform/window.h"

namespace platform {

class SdlInput {
public:
    // Appends the messages that an event for this window stands for.
    void Translate(const SDL_Event& event, Window window, std::vector<Message>& messages);

private:
    Message Make(MessageKind kind, Window window) const;
    void TranslateKey(const SDL_KeyboardEvent& event, Window window, std::vector<Message>& messages);
    void TranslateText(const SDL_TextInputEvent& event, Window window, std::vector<Message>& messages) const;
    void TranslateButton(const SDL_MouseButtonEvent& event, Window window, std::vector<Message>& messages);

    // As of the event in hand. SDL's own state is that after the last event it has read, which may be far ahead.
    InputState modifiers_ = 0;
    InputState buttons_ = 0;
    Point pointer_;
};

}  // namespace platform
