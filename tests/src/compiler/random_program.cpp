/*
 * Writes a random script program from a seed by expanding text patterns, whose letters may bring
 * in further patterns. Program() puts fixed declarations first, then the generated functions level
 * by level, then a main that prints results and the state left behind. Depth counters stop the
 * recursion, variables_ holds the names in scope, and inside_ tells whether break or continue may
 * be written. The same seed gives the same text.
 */
#include "tests/src/compiler/random_program.h"

#include <random>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace test {
namespace {

// A program grows from patterns, in which $ and a letter stand for:
//
//   i f s   an int, float or string expression      I F S   a place that holds one
//   o       an object                               k       a small number
//   b       statements in a scope of their own      l       those of a loop's body       w   those of a case
//   c m     a function or method defined earlier    n       a new name, which N repeats
using Patterns = std::span<const std::string_view>;

// clang-format off
constexpr std::string_view kIntLeaves[] = {"$I", "$I", "$I", "$k", "$k", "1", "2", "-7", "2147483647", "kSeven", "'a'"};
// Divisors are masked so that they cannot be zero: ($i & 15) + 1 lies between 1 and 16. Operators
// stand in brackets, so an expansion keeps its grouping inside any other.
constexpr std::string_view kInts[] = {
    "($i + $i)", "($i - $i)", "($i * $i)", "($i + $i * $i)", "($i / (($i & 15) + 1))", "($i % (($i & 7) + 2))",
    "($i & $i)", "($i | $i)", "($i ^ $i)", "($i << $i)", "($i >> $i)", "(-($i))", "(~$i)", "(!$i)",
    "($i < $i)", "($i <= $i)", "($i == $i)", "($i != $i)", "($i > $f)", "($f >= $f)", "($s == $s)",
    "($i && $i)", "($i || $i)", "($I++)", "($I--)", "(++$I)", "(--$I)", "($I = $i)", "($I += $i)",
    "((int) $f)", "$S.length", "$c($i, $f)", "$o.$m($i, $f)", "$o.Total", "counter()", "twice($i)", "Through($i)",
};
// Entries are drawn with equal chance, so a repeated one is likelier: $F fills two of six.
constexpr std::string_view kFloatLeaves[] = {"$F", "$F", "0.5", "-1.25", "3.0", "1e3"};
constexpr std::string_view kFloats[] = {
    "($f + $f)", "($f - $f)", "($f * $f)", "($f / 4)", "($f % 7.5)", "($i * $f)", "($f + $i)", "(-($f))",
    "((float) $i)", "($F++)", "($F *= $f)", "($F = $f)",
};
constexpr std::string_view kStringLeaves[] = {"$S", "\"\"", "\"a\"", "\"bc\""};
constexpr std::string_view kStrings[] = {"($s + $s)", "Short($s)"};

// The masks keep each index inside its array: ints has 8 elements, grid 2 by 4, floats and items
// 4.
constexpr std::string_view kIntPlaces[] = {"g", "h", "$o.a", "$o.b", "ints[$i & 7]", "grid[$i & 1, $i & 3]", "$o.items[$i & 3]"};
constexpr std::string_view kFloatPlaces[] = {"real", "$o.x", "floats[$i & 3]"};
// None of these becomes null: first is not reassigned, second only gets a new Thing, and
// first.next starts as first itself.
constexpr std::string_view kObjects[] = {"first", "second", "first.next"};

constexpr std::string_view kSimpleStatements[] = {
    "$I = $i;", "$I = $i;", "$I += $i;", "$I -= $i;", "$I *= $i;", "$I &= $i;", "$I |= $i;", "$I ^= $i;",
    "$I <<= $k;", "$I %= 100;", "$I++;", "--$I;", "$F = $f;", "$F += $f;", "$F = $i;", "$I = $f;",
    "$S = Short($s);", "$S += \"z\";", "$o.Total = $i;", "$o.Total += $i;", "$c($i, $f);", "first.next = $o;",
    "second = new Thing($i) { b = $k; };", "second = new Thing(first);", "any = $i;", "$I = any;",
    "Print($i);", "Print($i);", "Print($f);", "Print($s);",
    "{ int $n = $i; $N = $i + $N; Print($N); }", "{ const int $n = $I; $I++; Print($N); }",
    "{ int[] $n = {$i, $I, $k}; $N += $I; $I--; Print($N[1] + $N[3]); }",
    "{ Thing $n = new Thing($i); weak Thing w$N = $N; $I += $N.a; $N = null; Census::Note(w$N == null); }",
    "{ weak Thing $n = $o; second = new Thing($N.b); Census::Note($N != null); Census::Show(); }",
    "Census::Show();",
};
// The loops end because their counter is a $n, which does not enter variables_, so no statement
// generated in the body can assign it.
constexpr std::string_view kCompoundStatements[] = {
    "if ($i) {$b}",
    "if ($i) {$b} else {$b}",
    "if ($i < $i) {$b} else if ($i) {$b} else {$b}",
    "if ($i > $i) {$b return $i; }",
    "for (int $n = 0; $N < 3; $N++) { h += $N; $l}",
    "for (int $n = 0; $N < 20; $N++) { Thing t$N = new Thing($N); weak Thing w$N = t$N; h += t$N.Total; t$N = null; Census::Note(w$N != null); }",
    "{ int $n = 3; while ($N-- > 0 && ($i | 1)) {$l} }",
    "{ int $n = 0; do {$l} while (++$N < 2); }",
    "switch ($i & 7) { case 0: {$w} break; case 1: case 2: {$w} case 4: case 5: $I++; break; default: {$w} }",
    "switch ($s) { case \"a\": {$w} case \"\": {$w} break; }",
    "{ clause (int $n = $i) { if ($N & 1) { float t$N = $f; goto odd$N($i); } $b} clause odd$N { Print($N); } }",
};
// clang-format on

constexpr std::string_view kDeclarations = R"(
const int kSeven = 7;
delegate int Unary(int value);
int fuel = 150, g = 1, h = 2;
float real = 0.75;
string text = "t";
var any = 5;
int[] ints = {1, 2, 3, 4, 5, 6, 7, 8};
float[] floats = new array(4);
int[] grid = new array(2, 4);
Unary twice = function { return value * 2 + g++; };
function string Short(const string s) { if (s.length > 12) return "long"; return s + ""; }
function int Through(var value) { int copy = value; h ^= copy; return copy; }
cofunction int Counter(int step) { for (int n = 0;; n += step) yield n + g; }
Counter counter = new Counter(3);
class Thing {
    method Thing(int start) { a = start; b = 2; x = 0.5; items = new array(4); next = this; }
    accessor int Total() { return a + b; }
    accessor Total(int value) { a = value - b++; }
    method int m0(int p, float q); method int m1(int p, float q); method int m2(int p, float q);
    int a, b; float x; int[] items; Thing next;
}
Thing first = new Thing(1);
Thing second = new Thing(2);
function int c0(int p, float q) { g += p; return g; }
method int Thing::m0(int p, float q) { x += q; return b++; }
)";

// Printing the globals after the calls shows side effects that no statement printed. The loop
// visits all 8 cells of grid, with i & 1 as the row and i >> 1 as the column.
constexpr std::string_view kMain = R"(
function main() {
    Print(c3(1, 2.0)); Print(first.m2(3, 0.5)); Print(c2(g, real)); Print(c1(h, 1.5));
    Print(g); Print(h); Print(real); Print(text); Print(first.Total); Print(second.Total); Print(first.x);
    for (int i = 0; i < 8; i++) Print(ints[i] + grid[i & 1, i >> 1] + floats[i & 3] + first.items[i & 3]);
}
)";

constexpr int kExpressionDepth = 3;
constexpr int kStatementDepth = 3;
// Leaves room for temporaries when the locals live in registers.
constexpr size_t kMaxLocals = 10;

// Everything is appended to text_ in reading order, so a nested expansion lands where its letter
// stood. An object serves for one program.
class Generator {
public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    std::string Program() {
        text_ = kDeclarations;
        for (int level = 1; level <= 3; ++level) {
            level_ = level;
            Function("function int c", {});
            // Methods stop at level 2, because the class declares m0 to m2 and m0 has a fixed
            // body. Fields join the parameters as places to read and write.
            if (level < 3) Function("method int Thing::m", {{'I', "a"}, {'I', "this.b"}, {'F', "x"}});
        }
        return text_ += kMain;
    }

private:
    enum class Inside { Function, Switch, Loop };
    struct Variable {
        char kind;
        std::string name;
    };

    // The standard fixes the numbers of mt19937 but not those of its distributions, so the
    // remainder keeps programs equal on every platform. limit must not be 0.
    size_t Below(size_t limit) { return random_() % limit; }
    void Choose(Patterns patterns) { Expand(patterns[Below(patterns.size())]); }

    void Function(const std::string& head, std::vector<Variable> members) {
        variables_ = std::move(members);
        // With p and q the list is never empty, which Place needs for its draw.
        variables_.insert(variables_.end(), {{'I', "p"}, {'F', "q"}});
        // All generated functions share fuel: after about 150 calls the rest return p at once,
        // which bounds the work of calls inside nested loops.
        text_ += head + std::to_string(level_) + "(int p, float q) {\nif (fuel-- < 0) return p;";
        Block(Inside::Function);
        // Block has dropped its locals by now, so the result can use only members, globals and
        // parameters.
        Expand("return $i;\n}\n");
    }

    // The name is local to this call, so $N still means this pattern's own $n after nested
    // patterns have made names of theirs.
    void Expand(std::string_view pattern) {
        std::string name;
        for (size_t at = 0; at < pattern.size(); ++at) {
            if (pattern[at] != '$') {
                text_ += pattern[at];
            } else if (const char letter = pattern[++at]; letter == 'n' || letter == 'N') {
                if (letter == 'n') name = NewName();
                text_ += name;
            } else {
                ExpandLetter(letter);
            }
        }
    }

    void ExpandLetter(char letter) {
        switch (letter) {
            case 'i': return Expression(kIntLeaves, kInts);
            case 'f': return Expression(kFloatLeaves, kFloats);
            case 's': return Expression(kStringLeaves, kStrings);
            case 'I': return Place(letter, "g", kIntPlaces);
            case 'F': return Place(letter, "real", kFloatPlaces);
            case 'S': return Place(letter, "text", {});
            case 'o': return Choose(kObjects);
            case 'b': return Block(inside_);
            case 'l': return Block(Inside::Loop);
            case 'w': return Block(Inside::Switch);
            case 'k': text_ += std::to_string(Below(10)); return;
            // At level 2 this gives c0 or c1, and m0 or m1. A function cannot reach its own level,
            // so generated calls do not recurse.
            default: text_ += letter + std::to_string(Below(level_));
        }
    }

    void Expression(Patterns leaves, Patterns branches) {
        const bool is_leaf = expression_depth_ >= kExpressionDepth || Below(3) == 0;
        // A leaf counts as one deeper as well. At depth 3 a leaf is forced and expands at 4, where
        // Place falls back to the plain global; otherwise ints[$i & 7] could nest without end.
        ++expression_depth_;
        Choose(is_leaf ? leaves : branches);
        --expression_depth_;
    }

    void Place(char kind, const char* global, Patterns others) {
        // There is one draw only. If the kind does not fit, another place or the global is used
        // instead.
        const Variable& variable = variables_[Below(variables_.size())];
        if (variable.kind == kind) {
            text_ += variable.name;
        } else if (others.empty() || expression_depth_ > kExpressionDepth) {
            text_ += global;
        } else {
            Choose(others);
        }
    }

    void Block(Inside inside) {
        const Inside outer = std::exchange(inside_, inside);
        const size_t visible = variables_.size();
        ++statement_depth_;
        // A function body gets 8 statements, an inner block 1 to 3.
        for (size_t count = statement_depth_ == 1 ? 8 : 1 + Below(3); count > 0; --count) {
            text_ += '\n';
            Statement();
        }
        text_ += '\n';
        --statement_depth_;
        // Forgets the names declared in this block, whose scope ends in the script here.
        variables_.resize(visible);
        inside_ = outer;
    }

    // A draw that is not allowed falls through to the next test. With kMaxLocals reached, a
    // declaration becomes a compound statement or, in the deepest blocks, a simple one; outside
    // loops and switches, choice 5 is a simple one too.
    void Statement() {
        const size_t choice = Below(10);
        if (choice < 2 && variables_.size() < kMaxLocals) return Declaration();
        if (choice < 5 && statement_depth_ <= kStatementDepth) return Choose(kCompoundStatements);
        if (choice == 5 && inside_ == Inside::Loop && Below(2)) return Expand("if ($i & 1) continue;");
        if (choice == 5 && inside_ != Inside::Function) return Expand("if ($i & 1) break;");
        Choose(kSimpleStatements);
    }

    void Declaration() {
        const Variable variable = {"IIIFS"[Below(5)], NewName()};
        Expand(variable.kind == 'I'   ? "int " + variable.name + " = $i;"
               : variable.kind == 'F' ? "float " + variable.name + " = $f;"
                                      : "string " + variable.name + " = Short($s);");
        // Added after the expansion, so that an initialiser cannot name its own variable.
        variables_.push_back(variable);
    }

    // The counter runs on across functions, so no generated name hides another.
    std::string NewName() { return "v" + std::to_string(name_count_++); }

    std::mt19937 random_;
    std::string text_;
    std::vector<Variable> variables_;
    Inside inside_ = Inside::Function;
    int level_ = 0;  // functions call only those of lower levels
    int expression_depth_ = 0;
    int statement_depth_ = 0;
    int name_count_ = 0;
};

}  // namespace

std::string RandomProgram(uint32_t seed) { return Generator(seed).Program(); }

}  // namespace test
