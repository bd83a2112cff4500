// The script class Random, which walks along a noise function, and the five classes of such functions.
#include <algorithm>

#include "foundation/numbers.h"
#include "natives/library.h"
#include "natives/random/noise.h"
#include "platform/clock.h"

namespace natives {
namespace {

using ZTools::ZGaussianNoise;
using ZTools::ZInterpolatedNoise;
using ZTools::ZLinearNoise;
using ZTools::ZNoiseGenerator;
using ZTools::ZPerlinNoise;
using ZTools::ZQuadraticNoise;

// The noise classes.

constexpr const char* kNoiseInterface = "NoiseGenerator";

template <class Noise>
NativeMember NoiseOnOneAxis() {
    return {"method float Random (const float x);", [](Noise& self, double x) { return self.Random(x); }};
}

template <class Noise>
NativeClass NoiseClass(const char* name, const char* time_stamp, const char* description,
                       std::span<const NativeMember> members) {
    return NativeClass({
        .name = name,
        .base = kNoiseInterface,
        .base_methods = {"Random"},
        .time_stamp = time_stamp,
        .description = description,
        .objects = Owned<Noise>(),
        .members = members,
    });
}

const NativeMember kGaussianMembers[] = {
    {"method GaussianNoise ();", Nothing<ZGaussianNoise>},
    NoiseOnOneAxis<ZGaussianNoise>(),
};
const NativeClass kGaussianClass = NoiseClass<ZGaussianNoise>(
    "GaussianNoise", "03.03.2011", "Generates an approximation of gaussian noise.", kGaussianMembers);

const NativeMember kLinearMembers[] = {
    {"method LinearNoise ();", Nothing<ZLinearNoise>},
    NoiseOnOneAxis<ZLinearNoise>(),
};
const NativeClass kLinearClass = NoiseClass<ZLinearNoise>(
    "LinearNoise", "03.03.2011", "Generates noise with an almost linear spectrum (white noise).", kLinearMembers);

const NativeMember kQuadraticMembers[] = {
    {"method QuadraticNoise ();", Nothing<ZQuadraticNoise>},
    NoiseOnOneAxis<ZQuadraticNoise>(),
};
const NativeClass kQuadraticClass = NoiseClass<ZQuadraticNoise>(
    "QuadraticNoise", "03.03.2011", "A noise generator with quadratic spectrum.", kQuadraticMembers);

const NativeMember kInterpolatedMembers[] = {
    {"method InterpolatedNoise ();", Nothing<ZInterpolatedNoise>},
    NoiseOnOneAxis<ZInterpolatedNoise>(),
};
const NativeClass kInterpolatedClass =
    NoiseClass<ZInterpolatedNoise>("InterpolatedNoise", "04/22/12 16:30:52",
                                   "Generates white noise smoothed by cubic interpolation.", kInterpolatedMembers);

const NativeMember kPerlinMembers[] = {
    {"method PerlinNoise (const int octaves, const float persistence);",
     [](ZPerlinNoise& self, int octaves, double persistence) { self = ZPerlinNoise(octaves, persistence); }},
    NoiseOnOneAxis<ZPerlinNoise>(),
    {"method float Random (const float x, const float y);",
     [](ZPerlinNoise& self, double x, double y) { return self.Random(x, y); }},
};
const NativeClass kPerlinClass =
    NoiseClass<ZPerlinNoise>("PerlinNoise", "04/22/12 17:41:58",
                             "Generates multi-octave, interpolated noise, also known as Perlin noise.", kPerlinMembers);

// Random.

template <class... Noises>
const ZNoiseGenerator* NoiseAmong(ZILState* state, const ZILHandle* value) {
    for (const ZNoiseGenerator* noise : {static_cast<const ZNoiseGenerator*>(ObjectOf<Noises>(state, value))...}) {
        if (noise) return noise;
    }
    zarvel::RaiseUnfit(value);
}

class Random {
public:
    explicit Random(ZILState* state) : state_(state) {}

    // Null stands for white noise.
    void Start(double seed, double step, ZILHandle* generator) {
        generator_ = ZILHandleRef::Share(state_, generator);
        position_ = seed;
        step_ = step;
        Generator();
    }

    double Seed() const { return position_; }
    double Frequency() const { return step_; }

    // From 0 to 1.
    double Draw() {
        const double noise = Generator().Random(position_);
        position_ += step_;
        return (noise + 1) * 0.5;
    }

    double DrawBetween(double a, double b) {
        const double low = std::min(a, b);
        return low + Draw() * (std::max(a, b) - low);
    }

    int DrawIntUpTo(int n) { return ZTools::TruncateToInt(Draw() * n + 0.5); }

    int DrawIntBetween(int a, int b) {
        const int64_t low = std::min(a, b);
        const auto range = static_cast<double>(std::max(a, b) - low);
        return static_cast<int>(low + ZTools::TruncateToInt<uint32_t>(Draw() * range + 0.5));
    }

    bool Chance(int percent) { return DrawIntBetween(0, 99) < percent; }

    ZILError MarkHandles(ZILState* state) const { return NTLMarkHandle(state, generator_.Get()); }

private:
    // Looked up for every draw: the handle may be a weak one, whose object goes away.
    const ZNoiseGenerator& Generator() const {
        static const ZLinearNoise kWhiteNoise;
        if (!generator_ || generator_->IsNull()) return kWhiteNoise;
        return *NoiseAmong<ZLinearNoise, ZGaussianNoise, ZQuadraticNoise, ZInterpolatedNoise, ZPerlinNoise>(
            state_, generator_.Get());
    }

    ZILState* state_;
    ZILHandleRef generator_;
    double position_ = 0.0;
    double step_ = 1.0;
};

const NativeMember kRandomMembers[] = {
    {"method Random ();", Nothing<Random>},
    {"method Random (float seed);", [](Random& self, double seed) { self.Start(seed, 1.0, nullptr); }},
    {"method Random (float seed, NoiseGenerator p);",
     [](Random& self, double seed, ZILHandle* generator) { self.Start(seed, 1.0, generator); }},
    {"method Random (float seed, float freq, NoiseGenerator p);", Method<&Random::Start>},
    {"method float GetFloat ();", Method<&Random::Draw>},
    {"method float GetFloatRange (float n);", [](Random& self, double n) { return self.Draw() * n; }},
    {"method float GetFloatMinMax (float min, float max);", Method<&Random::DrawBetween>},
    {"method int GetIntRange (int n);", Method<&Random::DrawIntUpTo>},
    {"method int GetIntMinMax (int min, int max);", Method<&Random::DrawIntBetween>},
    {"method int Chance(int percent);", Method<&Random::Chance>},
    {"accessor float Seed ();", Method<&Random::Seed>},
    {"accessor float Frequency ();", Method<&Random::Frequency>},
    {"function float NewSeed ();", [] { return static_cast<double>(platform::Now().seconds); }},
};

}  // namespace

const NativeClass kRandomClass({
    .name = "Random",
    .package = "GaussianNoise, LinearNoise, QuadraticNoise, InterpolatedNoise, PerlinNoise",
    .time_stamp = "01.01.2010",
    .description = "A class providing various ways of generating pseudo random numbers.",
    .family = {NativeProc<kGaussianClass>, NativeProc<kLinearClass>, NativeProc<kQuadraticClass>,
               NativeProc<kInterpolatedClass>, NativeProc<kPerlinClass>},
    .objects = Owned<Random>(),
    .members = kRandomMembers,
});

}  // namespace natives
