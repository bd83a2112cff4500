// The markup types "bitmap" and "icon".
#pragma once

#include "gui/drawing/bitmap.h"
#include "gui/drawing/icon.h"
#include "markup/object.h"

namespace ZTools {

class ZMLBitmap : public ZBitmap, public ZMLObject {
public:
    static constexpr const char* kInterface = "interface_zmlbitmap";

    int SetProperty(const char* name, const char* value, ZMLParser* host) override;

protected:
    const char* GetDeclaration() const override;

private:
    int mode_ = kBitmapDevice;  // for the loads and creations that follow
};

class ZMLIcon : public ZIcon, public ZMLObject {
public:
    int SetProperty(const char* name, const char* value, ZMLParser* host) override;

protected:
    const char* GetDeclaration() const override;

private:
    int FindBitmap(const ZString& path, ZMLParser* host);
};

}  // namespace ZTools
