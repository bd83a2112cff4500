// The texts that the calculator is built from.
#pragma once

#include "natives/library.h"

namespace tovix {

// Compiled in this order, before the modules.
inline constexpr const char* kStartupScripts[] = {
    natives::kNoiseGeneratorInterface,

    // A module that wants one of these handlers defines it.
    "class Application;"
    "class Parameter;"
    "function Create(Application app);"
    "function Open(Application app);"
    "function Idle(Application app);"
    "function Close(Application app);"
    "function Destroy(Application app);"
    "function ParameterChanged(Application app, Parameter param);"
    "function Activate(Application app, int bActive, int bMinimized);",

    "option \"default-float=yes,verbose=no,warning-level=2,log-garbage=yes\"; "
    "class NativeControl;"
    "import Color; import Point; import Math; import Tovix; using Math, Tovix;",

    natives::kInputEventInterface,
};

#define TOVIX_SCOPE_VIEW(name)                                                                           \
    "<scrollview name='" name                                                                            \
    "' pos='0,0' size='574,354' border='1' flags='canZMove,canResize,wantFocus=no'"                      \
    " align='resize' autohide='yes' wheelunits='14'>"                                                    \
    "<terminalcontrol name='0' pos='0,0' size='562,352' cols='80' rows='25' maxrows='25' autosize='yes'" \
    " flags='wantAll,canDoAll' parameter='parameters." name                                              \
    "' backcolor='#ffffff' textcolor='#000000'"                                                          \
    " font='small fixed width'/>"                                                                        \
    "</scrollview>"

// A grey box with one terminal for each input scope, one in front of the other.
// clang-format off
inline constexpr const char* kWindowDocument =
    "<zml>"
        "<var name='minwindowsize' value='574,18'/>"
        "<var name='maxwindowsize' value='574,354'/>"
        "<var name='initialwindowsize' value='574,354'/>"
        "<parameters><string name='0'/><string name='1'/><string name='2'/></parameters>"
        "<scripts><script name='default'/></scripts>"
        "<surfaces><surface name='0'><views>"
            "<colorbox name='0' align='resize' flags='canResize' color='#808080'>"
                TOVIX_SCOPE_VIEW("0")
                TOVIX_SCOPE_VIEW("1")
            "</colorbox>"
        "</views></surface></surfaces>"
    "</zml>";
// clang-format on

#undef TOVIX_SCOPE_VIEW

}  // namespace tovix
