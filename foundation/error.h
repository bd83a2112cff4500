// The toolkit's result codes and its one exception type.
//
// An operation that can fail answers kOk or a negative code. Within an operation a failing step may throw a ZError,
// which the operation turns back into its code; only where a header says so does one reach the caller.
#pragma once

namespace ZTools {

inline constexpr int kOk = 0;
inline constexpr int kErrUnspecified = -1;  // Also: the object is in the wrong state.
inline constexpr int kErrNullPointer = -2;  // Also: a text or an object could not be allocated.
inline constexpr int kErrOutOfMemory = -3;
inline constexpr int kErrIllegalParameter = -4;
inline constexpr int kErrCreationFailed = -5;
inline constexpr int kErrNotFound = -6;
inline constexpr int kErrAlreadyOpen = -7;
inline constexpr int kErrNotOpen = -8;
inline constexpr int kErrReadFailed = -9;
inline constexpr int kErrWriteFailed = -10;
inline constexpr int kErrOpenFailed = -11;
inline constexpr int kErrCloseFailed = -12;
inline constexpr int kErrNotAvailable = -13;
inline constexpr int kErrIllegalType = -14;
inline constexpr int kErrAttachFailed = -15;
inline constexpr int kErrDetachFailed = -16;
inline constexpr int kErrRegistry = -17;
inline constexpr int kErrNotSupported = -18;
inline constexpr int kErrAlreadyExists = -19;

// The text shown for one of the error codes above; null for any other number.
const char* GenericErrorText(int code);

class ZError {
public:
    explicit ZError(int code) : code_(code) {}
    ZError(const ZError&) = default;
    ZError& operator=(const ZError&) = default;

    // Virtual, in the fixed order in which a derived class finds them.
    virtual ~ZError() = default;
    virtual ZError& SetCode(int code) {
        code_ = code;
        return *this;
    }
    virtual ZError& Assign(const ZError& other) { return SetCode(other.code_); }
    virtual int GetCode() const { return code_; }

private:
    int code_;
};

inline void ThrowIfFailed(int code) {
    if (code != kOk) throw ZError(code);
}

// Runs the steps of an operation: kOk, or the code of the ZError that ended them.
template <typename Steps>
int CatchError(Steps&& steps) {
    try {
        steps();
        return kOk;
    } catch (const ZError& error) {
        return error.GetCode();
    }
}

}  // namespace ZTools
