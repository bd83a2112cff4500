// The stream through which imports and images are read. A relative path opened for reading comes from the module
// package, exactly as stored; every other path is a plain file.
#pragma once

#include <memory>

#include "foundation/file.h"
#include "foundation/package.h"

namespace ZTools {

class ZResource : public ZFile {
public:
    int GetLength() const override;
    int GetPosition() const override;
    void SetPosition(int position) override;
    int Read(void* buffer, int count) override;
    int Open(const ZPath& path, int mode, bool binary) override;
    // For a plain file, also when it is closed already, only a failed close is an error.
    int Close() override;
    bool IsEOF() const override;

    // Reads everything from the position on; kErrReadFailed when less comes than was there.
    virtual int ReadText(ZString& out);

private:
    std::unique_ptr<ZPackageStream> entry_;
    bool plain_ = false;
};

}  // namespace ZTools
