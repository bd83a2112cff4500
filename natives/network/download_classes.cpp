#include "foundation/file.h"
#include "natives/network/download_manager.h"
#include "natives/network/network_classes.h"

namespace natives {
namespace {

using std::string_view;

// Shares its download with the manager that made it, if one did, so a script may keep it after the event.
struct Download {
    StreamDownload* operator->() const { return stream.get(); }

    std::shared_ptr<StreamDownload> stream = std::make_shared<StreamDownload>();
};

void Start(Download& self, string_view method, string_view url, string_view extra) {
    self.stream = std::make_shared<StreamDownload>(url, extra, method);
}

void SaveContent(Download& self, string_view name) {
    ZTools::ZFile file;
    if (self->Status() != StreamDownload::kComplete) return;
    if (file.Open(ZTools::ZPath(name), ZTools::ZFile::kWrite, true) != ZTools::kOk) return;
    file.WriteString(self->Content(), false);
}

const NativeMember kDownloadMembers[] = {
    {"method Download (const string url);", [](Download& self, string_view url) { Start(self, "GET", url, ""); }},
    {"method Download (const string url, const string ref);",
     [](Download& self, string_view url, string_view referrer) { Start(self, "GET", url, referrer); }},
    {"method Download (const string _method, const string url, const string params);", Start},
    {"method int Receive ();", [](Download& self) { return Download(self)->Poll(); }},
    {"method string GetContent ();", [](Download& self) { return self->Content(); }},
    {"method SaveContent (const string filename);", SaveContent},
    {"method Abort ();", [](Download& self) { self->Abort(); }},
    {"method string GetHeaderField (string name);", [](Download& self, string_view name) { return self->Field(name); }},
    {"accessor int Status ();", [](Download& self) { return self->Status(); }},
    {"accessor int ResultCode ();", [](Download& self) { return self->ResultCode(); }},
    {"accessor int ContentLength ();", [](Download& self) { return self->ContentLength(); }},
    {"accessor int DownloadedLength ();", [](Download& self) { return self->Content().size(); }},
    {"accessor string MimeHeader ();", [](Download& self) { return self->Header(); }},
    {"accessor string TargetUrl ();", [](Download& self) { return self->TargetUrl(); }},
    {"accessor string ContentType ();", [](Download& self) { return self->Field("CONTENT-TYPE"); }},
    {"accessor string InitialUrl ();", [](Download& self) { return self->InitialUrl(); }},
    {"accessor string Referrer ();", [](Download& self) { return self->Extra(); }},
    {"accessor int QueueIndex ();", [](Download& self) { return self->QueueIndex(); }},
    {"const int Error", StreamDownload::kError},
    {"const int TimeOut", StreamDownload::kTimeOut},
    {"const int Continue", StreamDownload::kContinue},
    {"const int HeaderComplete", StreamDownload::kHeaderComplete},
    {"const int Complete", StreamDownload::kComplete},
    {"const int Failed", StreamDownload::kFailed},
    {"const int Aborted", StreamDownload::kAborted},
};

// A manager whose events go to a script's delegate.
class ScriptManager {
public:
    explicit ScriptManager(ZILState* state) : state_(state) { MakeManager(1); }

    void Construct(int capacity, const Delegate& fn, const ZILHandleRef& args) {
        fn_ = fn;
        args_ = args;
        MakeManager(capacity);
    }

    // Shared, so that a call outlasts whatever the delegate does to this object.
    std::shared_ptr<DownloadManager> operator->() const { return manager_; }

    ZILError MarkHandles(ZILState* state) const {
        if (!fn_) return ZIL_No_Exception;
        const ZILError error = NTLMarkHandle(state, fn_->Handle());
        return error ? error : NTLMarkHandle(state, args_.Get());
    }

private:
    void MakeManager(int capacity) {
        manager_ = std::make_shared<DownloadManager>(capacity, [this](auto event, const auto& stream) {
            if (!fn_) return;
            const ZILHandleRef result = Delegate(*fn_).Try(event, Download{stream}, args_);
            if (!result || NTLHandleToError(state_, result.Get())) Raise(ZIL_VM_Unhandled_Exception);
        });
    }

    ZILState* state_;
    std::optional<Delegate> fn_;
    ZILHandleRef args_;
    std::shared_ptr<DownloadManager> manager_;
};

int AddDownload(ScriptManager& self, const std::string& url, const std::string& referrer) {
    self->AddDownload(url, referrer);
    return 0;
}

int WaitComplete(ScriptManager& self) {
    self->WaitComplete();
    return 0;
}

const NativeMember kManagerMembers[] = {
    {"delegate DownloadEvent (int event, Download download, var args);"},
    {"method DownloadManager (const int capacity, DownloadEvent fn, var args);", Method<&ScriptManager::Construct>},
    {"method int AddDownload (const string url);",
     [](ScriptManager& self, const std::string& url) { return AddDownload(self, url, ""); }},
    {"method int AddDownload (const string url, const string ref);", AddDownload},
    {"method int WaitComplete ();", WaitComplete},
    {"method int CheckComplete ();", [](ScriptManager& self) { return self->CheckComplete(); }},
    {"accessor int Capacity ();", [](ScriptManager& self) { return self->Capacity(); }},
    {"accessor int Size ();", [](ScriptManager& self) { return self->Size(); }},
};

}  // namespace

const NativeClass kDownloadClass({
    .name = "Download",
    .time_stamp = "03/23/12 22:06:39",
    .description = "An easy to use class for downloading data from HTTP internet sites.",
    .objects = Owned<Download>(),
    .members = kDownloadMembers,
});

const NativeClass kDownloadManagerClass({
    .name = "DownloadManager",
    .package = "Download",
    .time_stamp = "03/24/12 14:00:24",
    .description = "A multiple concurrent downloads manager class.",
    .objects = Owned<ScriptManager>(),
    .members = kManagerMembers,
});

}  // namespace natives
