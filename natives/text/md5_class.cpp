/*
 * Binds the script class MD5 to Md5: its constructor puts a fresh digest in the object, each
 * Update feeds it more bytes, and Final answers the hexadecimal digest.
 */
#include "natives/text/md5.h"
#include "natives/text/text_classes.h"

namespace natives {
namespace {

void Update(Md5& self, ZILState* state, ZILHandle* data) {
    const ZILString* text = ObjectOf<ZILString>(state, data);
    // This comes before the digest is touched, so a rejected value adds nothing to it.
    if (!text) Raise(ZIL_VM_Unsupported_Type);
    self.Update(text->View());
}

const NativeMember kMembers[] = {
    {"method MD5 ();", [](Md5& self) { self = Md5(); }},
    {"method Update (const string data);", Update},
    {"method string Final ();", Method<&Md5::Final>},
};

}  // namespace

const NativeClass kMd5Class({
    .name = "MD5",
    .time_stamp = "03/20/14 07:33:16",
    .description =
        "An OpenSSL-compatible implementation of the RSA Data Security MD5 Message-Digest Algorithm (RFC 1321).",
    .objects = Owned<Md5>(),
    .members = kMembers,
});

}  // namespace natives
