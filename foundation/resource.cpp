#include "foundation/resource.h"

namespace ZTools {

int ZResource::Open(const ZPath& path, int mode, bool binary) {
    if (entry_ || IsOpen()) {
        Close();
        return kErrAlreadyOpen;
    }
    if (path.IsAbsolute() || mode != kRead) {
        const int code = ZFile::Open(path, mode, binary);
        plain_ = code == kOk;
        return code;
    }
    plain_ = false;
    entry_ = ZPackage::OpenStream(path.GetPath());
    return entry_ ? kOk : kErrOpenFailed;
}

int ZResource::Close() {
    if (plain_) return IsOpen() ? ZFile::Close() : kOk;
    const std::unique_ptr<ZPackageStream> entry = std::move(entry_);
    return entry ? entry->Close() : kErrNotOpen;
}

bool ZResource::IsEOF() const { return entry_ ? entry_->IsEOF() : ZFile::IsEOF(); }

int ZResource::GetLength() const { return entry_ ? entry_->GetLength() : ZFile::GetLength(); }

int ZResource::GetPosition() const { return entry_ ? entry_->GetPosition() : ZFile::GetPosition(); }

void ZResource::SetPosition(int position) { entry_ ? entry_->SetPosition(position) : ZFile::SetPosition(position); }

int ZResource::Read(void* buffer, int count) {
    return entry_ ? entry_->Read(buffer, 1, count) : ZFile::Read(buffer, count);
}

int ZResource::ReadText(ZString& out) {
    const int expected = entry_ ? GetLength() - GetPosition() : 0;
    const int code = ReadString(out, false);
    return code == kOk && out.GetLength() < expected ? kErrReadFailed : code;
}

}  // namespace ZTools
