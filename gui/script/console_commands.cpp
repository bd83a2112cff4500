// The console with which the script pane manager answers typed lines.
#include <algorithm>

#include "compiler/zilcompiler.h"
#include "foundation/string_parser.h"
#include "gui/script/script_classes.h"
#include "gui/script/script_pane_manager.h"

namespace ZTools {
namespace {

constexpr char kBlanks[] = " \t";
// Digits and the colon are not in it: the word script ends at its colon, and set needs quotes
// around a name such as osc1.
constexpr char kWordCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_-";

// "list" looks at the user indices below this.
constexpr int kMaxListedIndices = 1000;

// The last line names the parameters that RunConsoleCode declares, so the two must agree.
constexpr char kHelpText[] =
    "Available commands:\n"
    "help                 This help text\n"
    "list                 Lists all GUI parameters\n"
    "get <param>          Shows value of specified GUI parameter\n"
    "set <param> <value>  Sets value of specified GUI parameter\n"
    "script: <statement>  Execute Zarvel statement\n"
    "<expr>               Execute Zarvel expression\n"
    "'Application self' and 'View sender' are passed to the statement and expression\n";

void Reply(const ViewRef& sender, const ZString& text) {
    if (sender) Deliver<PaneSetText>(*sender.Get(), text);
}

void ReplyWithParameter(const ViewRef& sender, const ZParameter* parameter) {
    // An unknown name arrives here as null and gets no reply.
    if (!parameter) return;
    ZString value;
    parameter->GetStringValue(value);
    value.Trim();
    Reply(sender, Formatted("%s %s (\"%s\") [%d] = %s\n", parameter->GetType(), parameter->GetName(),
                            parameter->GetDisplayName(), parameter->GetUserIndex(true), value.CStr()));
}

enum class Unquoted { kWord, kRestOfLine };

// The next argument, trimmed; nothing when it opens a quote that is never closed.
std::optional<ZString> ReadArgument(ZStringParser& line, Unquoted unquoted) {
    ZString argument;
    line.SkipIncluding(kBlanks);
    if (line.PeekChar() == '"') {
        if (line.ReadBlock('"', '"', argument) == ZStringParser::kUnterminated) return std::nullopt;
    } else if (unquoted == Unquoted::kWord) {
        line.ReadSpanIncluding(kWordCharacters, argument);
    } else {
        line.GetRemainder(argument);
    }
    argument.Trim();
    return argument;
}

}  // namespace

int ZSSPaneManagerBase::OnTextMessage(const ZString& text, ZView* sender) {
    ZStringParser line(text);
    ZString word;
    line.SkipIncluding(kBlanks);
    line.ReadSpanIncluding(kWordCharacters, word);
    word.ToLower();

    // The colon must follow at once; with a blank before it the line is run as an expression.
    // substr(1) drops the colon.
    if (word == "script" && line.PeekChar() == ':') return EvaluateScript(line.Remainder().substr(1), sender, false);
    if (word == "set") {
        // Both reads move the same parser on, so their order matters: set gain 0.5 dB gives gain
        // and 0.5 dB. An unclosed quote in either leaves the parameter alone, and the line still
        // counts as handled.
        const std::optional<ZString> name = ReadArgument(line, Unquoted::kWord);
        const std::optional<ZString> value = ReadArgument(line, Unquoted::kRestOfLine);
        if (name && value) SetParameterString(name->CStr(), value->CStr());
    } else if (word == "get") {
        const std::optional<ZString> name = ReadArgument(line, Unquoted::kRestOfLine);
        if (name) ReplyWithParameter(sender, FindParameter(name->CStr()));
    } else if (word == "list") {
        ListParameters(sender);
    } else if (word == "help") {
        Reply(sender, kHelpText);
    } else {
        // The whole text goes on, since the word just read is part of the expression.
        return EvaluateScript(text, sender, true);
    }
    return kEventHandled;
}

void ZSSPaneManagerBase::ListParameters(const ViewRef& sender) {
    const int count = std::min(GetIndexProvider().next_index, kMaxListedIndices);
    // The list is looked up again in each round, as a reply runs a view's code, which may take the
    // list away.
    for (int index = 0; index < count && GetParameterList(); ++index) {
        ReplyWithParameter(sender, GetParameterList()->FindParameter(index, true));
    }
}

int ZSSPaneManagerBase::EvaluateScript(const ZString& text, ZView* sender, bool is_expression) {
    if (!runtime_) return kEventUnknown;
    // Kept as a reference, because the code may delete the sender before the reply.
    const ViewRef receiver(sender);
    ZString code = text;
    code.Trim();
    const ZString result = code.IsEmpty() ? ZString() : RunConsoleCode(code, receiver, is_expression);
    // Must come after the run, whose compilation produces the messages.
    Reply(receiver, result + TakeCompilerMessages());
    return kEventHandled;
}

// Answers the result line of an expression that has run, and otherwise nothing.
ZString ZSSPaneManagerBase::RunConsoleCode(ZString code, const ViewRef& sender, bool is_expression) {
    if (is_expression) {
        // The input 1 + 2 becomes return (string)(1 + 2);
        code = Formatted("return (string)(%s);", code.CStr());
    } else if (code.LastChar() != ';' && code.LastChar() != '}') {
        // LastChar counts on trimmed, non-empty code, which EvaluateScript ensures. A line such as
        // x = 1 gets its semicolon, and a block that ends in a brace is left as it is.
        code += ';';
    }
    const ZILHandleRef function(runtime_, ZCLCompileAnonymousFunction(runtime_, is_expression ? "string" : "",
                                                                      "Application self, View sender", code.CStr()));
    // When compiling fails there is no function to call, and the compiler messages alone make up
    // the answer.
    if (!function || ZILRun(runtime_) != ZIL_No_Exception) return {};
    // The arguments follow the order of the parameter list given to the compiler.
    const ZILHandleRef result =
        ZILCall(runtime_, function.Get(), {GetApplicationObject(), NewViewObject(runtime_, *this, sender.Get())});
    if (!is_expression) return {};
    return ZString(result ? NTLHandleToString(result.Get()) : "") + "\n";
}

}  // namespace ZTools
