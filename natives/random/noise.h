// Noise functions. Each is deterministic: the same input always gives the same value, between -1 and 1.
#pragma once

namespace ZTools {

class ZNoiseGenerator {
public:
    virtual double Random(double x) const = 0;
    virtual ~ZNoiseGenerator() = default;
    virtual double Random(double x, double y) const = 0;
};

// White noise: a hash of the inputs' integer parts.
class ZLinearNoise : public ZNoiseGenerator {
public:
    double Random(double x) const override;
    double Random(double x, double y) const override;
};

// The mean of three neighbouring values of white noise, which comes close to a normal distribution.
class ZGaussianNoise : public ZLinearNoise {
public:
    using ZLinearNoise::Random;
    double Random(double x) const override;

private:
    double factor_ = 1.0 / 3.0;
};

// The product of two neighbouring values of white noise.
class ZQuadraticNoise : public ZLinearNoise {
public:
    using ZLinearNoise::Random;
    double Random(double x) const override;
};

// White noise joined by cubic curves. On two axes the curves may overshoot the range.
class ZInterpolatedNoise : public ZLinearNoise {
public:
    double Random(double x) const override;
    double Random(double x, double y) const override;
};

// Octaves of interpolated noise, each weaker than the one before. On two axes the sum is not scaled back to the range.
class ZPerlinNoise : public ZInterpolatedNoise {
public:
    // Each octave doubles the input, which further ones would drive to infinity.
    static constexpr int kMaxOctaves = 512;

    explicit ZPerlinNoise(int octaves = 1, double persistence = 1.0);

    double Random(double x) const override;
    double Random(double x, double y) const override;

private:
    template <class Octave>
    double SumOfOctaves(Octave octave) const;

    int octaves_;
    double ratio_;
    double total_;
};

}  // namespace ZTools
