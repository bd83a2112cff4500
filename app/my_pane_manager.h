// The pane manager that makes the program a calculator.
//
// It says what the script runtime is built from, keeps the two input scopes with a terminal each, and answers every
// typed line: with a result in green, or with what went wrong in red.
#pragma once

#include <array>
#include <deque>
#include <string_view>

#include "foundation/path.h"
#include "gui/script/script_pane_manager.h"

namespace tovix {

class MyPaneManager : public ZTools::ZSSPaneManagerBase {
public:
    enum Scope { kGlobal, kExpression };

    // The manager that has attached the runtime, or null.
    static MyPaneManager* Of(ZILState* runtime) { return static_cast<MyPaneManager*>(runtime->application_data); }

    // `home` is the folder that holds `modules` and `library`.
    explicit MyPaneManager(ZTools::ZPath home);

    int Open() override;
    int Close() override;
    int Uninitialize() override;
    void Idle() override;
    bool CanClose() const override { return !busy_; }
    bool KeyDown(int key) override;
    void SetFocus(ZTools::ZView* view) override;
    int OnTextMessage(const ZTools::ZString& text, ZTools::ZView* sender) override;

    // These print into the terminal of the current scope, and do nothing while the window is not open.
    void PrintText(std::string_view text) { PrintText(text, scope_); }
    void PrintResult(std::string_view text);
    void SetPenColor(int red, int green, int blue) { SetTextColor({red, green, blue}, scope_); }

    // Keeps the window alive, with the terminals disabled. When the program is to end meanwhile, it blocks the runtime
    // and unwinds the script's call with a ZError.
    void Sleep(int milliseconds);

protected:
    int RegisterTypes() override;
    int LoadDocument(const char* source) override;
    void AttachRuntime(ZILState* runtime) override;

private:
    struct Pen {
        int red, green, blue;
    };
    struct Line {
        ZTools::ZString text;
        Scope scope;
    };

    static constexpr Pen kResultPen{0, 96, 0};
    static constexpr Pen kInputPen{0, 0, 128};
    static constexpr Pen kLogPen{192, 0, 0};

    static void OnRuntimeLog(ZILState* runtime, const char* text);

    ZTools::ZPath Subfolder(std::string_view name) const;
    int LoadModules(const ZTools::ZPath& folder);
    int LoadModule(const ZTools::ZPath& path);

    void ShowScope(Scope scope);
    void UpdateTitle() const;
    void PrintText(std::string_view text, Scope scope);
    void SetTextColor(Pen pen, Scope scope);
    void EnableTerminals(bool enable);

    bool IsScriptRunning() const { return busy_ || (GetRuntime() && GetRuntime()->running); }
    void AnswerWaitingLines();
    void Answer(const Line& line);
    void Declare(const ZTools::ZString& text);
    void Evaluate(const ZTools::ZString& text);
    void Dump();
    bool TakeCompilerReport();
    void ReportError(ZILError error);
    void QueueLogLine(std::string_view text);
    void FlushLog();

    ZTools::ZPath home_;
    int module_count_ = 0;
    std::array<ZTools::ViewRef, 2> terminals_;  // by scope
    Scope scope_ = kExpression;
    bool busy_ = false;  // an expression line is running
    bool surface_outlives_window_ = false;
    int sleep_depth_ = 0;
    std::deque<Line> waiting_lines_;  // entered while a script was running
    std::vector<ZTools::ZString> log_queue_;
    ZTools::ZDelay log_flush_;
};

}  // namespace tovix
