// The markup type "vstparam": a float parameter with what a plug-in host wants to know of it.
#pragma once

#include "markup/parameters/float_parameter.h"

namespace ZTools {

// The setters store what they are given; the limits on the chunk id's length and on the control
// number are applied in SetProperty.
class ZVstParameter : public ZFloatParameter {
public:
    // Each flag is a bit of its own, so they combine: global and automatable together are 5.
    enum Flags { kNormal = 0, kGlobal = 1, kVolatile = 2, kAutomatable = 4, kNotifySelf = 8 };
    // Lies outside the range 0 to 127 that the markup accepts, so it cannot be mistaken for a
    // control number.
    static constexpr int kNoMidiControl = -1;

    const char* GetChunkId() const { return chunk_id_.CStr(); }
    int GetFlags() const { return flags_; }
    int GetMidiControl() const { return midi_control_; }
    float GetDefaultValue() const { return default_value_; }
    void SetChunkId(const char* id) { chunk_id_ = ZString(id); }
    void SetFlags(int flags) { flags_ = flags; }
    void SetMidiControl(int control) { midi_control_ = control; }
    void SetDefaultValue(float value) { default_value_ = value; }

    int SetProperty(const char* name, const char* value, ZMLParser* host) override;

private:
    const char* GetDeclaration() const override;

    ZString chunk_id_;
    int flags_ = kAutomatable;
    int midi_control_ = kNoMidiControl;
    // Stays 0 until the markup gives a value or SetDefaultValue is called.
    float default_value_ = 0;
};

}  // namespace ZTools
