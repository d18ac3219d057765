#pragma once

// The message boxes of the SDL backends, whose records both SDL versions name alike.
// Include this header after the backend's SDL header.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace keld::sdl {

// The buttons in the order given; Return takes the first and Escape the last.
inline std::vector<SDL_MessageBoxButtonData> box_buttons(const std::vector<std::string>& names) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (std::size_t index = 0; index < names.size(); ++index) {
        Uint32 flags = 0;
        if (index == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (index + 1 == names.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, static_cast<int>(index), names[index].c_str()});
    }
    return buttons;
}

// A box without a parent window; the texts and buttons must outlive it.
inline SDL_MessageBoxData box_data(BoxKind kind, const std::string& title, const std::string& text,
                                   const std::vector<SDL_MessageBoxButtonData>& buttons) {
    SDL_MessageBoxData box{};
    box.flags = kind == BoxKind::error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    return box;
}

} // namespace keld::sdl
