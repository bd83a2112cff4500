#include "compiler/compile_text.h"

#include <algorithm>
#include <span>

#include "compiler/codegen/machine.h"
#include "compiler/global_init.h"
#include "compiler/parser/declarations.h"
#include "compiler/parser/guards.h"
#include "compiler/parser/tokens.h"

namespace zarvel {
namespace {

// What stands in front of a faulty declaration may depend on it and fail in turn. A text that does so this often is
// given up, which keeps the cost of a failure in step with the length of the text.
constexpr int kMaxSalvageAttempts = 16;

// One attempt to compile a text, or its beginning. Unless it is committed, it leaves the program as it was.
class Attempt {
public:
    explicit Attempt(ZCLState& state)
        : state_(state), init_code_(SaveCodeContext(state)), first_change_(state.changed_functions.size()) {
        state.undo.Remember(state.GlobalOptions());
    }
    Attempt(const Attempt&) = delete;

    ~Attempt() {
        state_.undo.RollBack(0);
        if (!committed_) {
            init_code_.messages = state_.messages.GetMark();
            RestoreCodeContext(state_, init_code_);
        }
        state_.notes = {};
        state_.probes.clear();
    }

    // Reads the declarations that start before the limit, and notes where each starts.
    ZILError RunPass(ZCLPass pass, int limit, std::vector<int>& starts) {
        state_.miPass = pass;
        state_.file->SetLocator(0);
        return p_root(state_, limit, &starts);
    }

    // In the first pass: declares those of the declarations that are global functions.
    void DeclareProvisionally(std::span<const int> starts) {
        ZCLArray<ZCLFunc>& functions = GlobalClass(state_).functions;
        const int first_new = functions.Count();
        for (const int start : starts) {
            state_.file->SetLocator(start);
            if (!IsGlobalFunctionAhead()) continue;
            const UndoLog::Savepoint savepoint = state_.undo.Save();
            if (p_declaration(state_) != 0) state_.undo.RollBack(savepoint);
        }
        for (int index = first_new; index < functions.Count(); ++index) functions[index].is_provisional = true;
    }

    // For a beginning of the text: the bodies that no link can do without may have been in the rest.
    void StubStrictFunctions() {
        const std::vector<ZCLFunc*> changed = state_.changed_functions;
        for (ZCLFunc* func : std::span(changed).subspan(first_change_)) {
            if (func->is_strict && func->forward_index == ZCLFunc::kNotForwarded) MakeStub(state_, *func);
        }
    }

    ZILError Commit() {
        ZCLFunc& init = InitFunc(state_);
        for (ZCLFunc* func : state_.notes.promised_bodies) MakeStub(state_, *func);
        ZCL_TRY(StubFunctionLiterals(state_, init.function_literals.size()));
        init.function_literals.clear();
        state_.undo.Commit();
        committed_ = true;
        return 0;
    }

private:
    bool IsGlobalFunctionAhead() const {
        if (PeekId(state_) != Token::Function) return false;
        int ahead = 1;
        while (PeekId(state_, ahead) != Token::LeftParen && PeekId(state_, ahead) != Token::None) ++ahead;
        return PeekId(state_, ahead - 2) != Token::Scope;
    }

    ZCLState& state_;
    CodeContext init_code_;
    size_t first_change_;
    bool committed_ = false;
};

// Where the declarations of a text start, as far as the first pass has come, and how many of them came before a fault.
struct Outline {
    void FailedAtLastOf(const std::vector<int>& reached) { complete = std::max<size_t>(reached.size(), 1) - 1; }

    std::vector<int> starts;
    size_t complete = 0;
};

ZILError CompileWhole(ZCLState& state, Outline& outline) {
    Attempt attempt(state);
    ZILError error = attempt.RunPass(kPassPrecompile, INT_MAX, outline.starts);
    outline.FailedAtLastOf(outline.starts);
    FlushMessages(state);
    ZCL_TRY(error);

    std::vector<int> reached;
    error = attempt.RunPass(kPassCompile, INT_MAX, reached);
    outline.FailedAtLastOf(reached);
    FlushMessages(state);
    return error ? error : attempt.Commit();
}

ZILError CompileBeginning(ZCLState& state, Outline& outline) {
    const std::span<const int> rest = std::span(outline.starts).subspan(outline.complete);
    Attempt attempt(state);
    for (const ZCLPass pass : {kPassPrecompile, kPassCompile}) {
        std::vector<int> reached;
        if (const ZILError error = attempt.RunPass(pass, rest.front(), reached)) {
            outline.FailedAtLastOf(reached);
            return error;
        }
        if (pass == kPassPrecompile) attempt.DeclareProvisionally(rest);
    }
    attempt.StubStrictFunctions();
    return attempt.Commit();
}

// Whatever this has to say has been said.
void Salvage(ZCLState& state, Outline& outline) {
    const ZCLMessages::Mark messages = state.messages.GetMark();
    for (int attempt = 0; attempt < kMaxSalvageAttempts; ++attempt) {
        if (CompileBeginning(state, outline) == 0) break;
    }
    state.messages.Restore(messages);
}

}  // namespace

ZILError CompileText(ZCLState& state, std::string_view name, std::string_view text, AfterFailure after_failure) {
    const ZCLPtr<ZCLFile> file = ZCLNew<ZCLFile>();
    const ScopedChange current_file(state.file, file.get());
    if (const ZILError error = OpenSource(state, *file, name, text, {}, state.GlobalOptions())) {
        FlushMessages(state);
        return error;
    }
    ZCLReopenInit(state);
    Outline outline;
    const ZILError error = CompileWhole(state, outline);
    if (error && after_failure == AfterFailure::KeepCompleteDeclarations && !outline.starts.empty()) {
        Salvage(state, outline);
    }
    return error;
}

}  // namespace zarvel
