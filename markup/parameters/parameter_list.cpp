/*
 * Groups parameters and nested groups into a tree and sees that each parameter it takes in has a
 * user index. Finished children arrive in OnChildFinish, which sorts them by type into two vectors
 * of weak references. Lists that find the same index provider on creation share its counter, so
 * OnCreate has to succeed before a parameter can be added. Lookups and counts first sweep out
 * deleted members, and searches and walks take the direct parameters before the nested lists.
 */
#include "markup/parameters/parameter_list.h"

#include <algorithm>
#include <climits>

namespace ZTools {
namespace {

template <typename Member>
using Members = std::vector<ZMLWeakRef<Member>>;

template <typename Member>
Members<Member>& Living(Members<Member>& members) {
    std::erase_if(members, [](const ZMLWeakRef<Member>& member) { return !member; });
    return members;
}

template <typename Member>
Member* MemberAt(Members<Member>& members, int position) {
    // Positions count living members only, so they shift when an earlier one is deleted: of three
    // members, the last moves from position 2 to 1 once the middle one is gone.
    const int count = static_cast<int>(Living(members).size());
    return position >= 0 && position < count ? members[position].Get() : nullptr;
}

}  // namespace

const char* ZParameterList::GetDeclaration() const {
    return "interface_zparameterlist::parameters ( interface_zparameter* interface_zparameterlist* )";
}

const char* ZVstParamList::GetDeclaration() const { return "interface_zparameterlist::vstparameters ( vstparam+ )"; }

int ZParameterList::OnCreate() {
    return GetHost()->GetObjectAs(kIndexProviderInterface, kDefaultIndexProvider, &index_provider_);
}

int ZParameterList::OnChildFinish(const ZMLChild& child) {
    if (auto* parameter = dynamic_cast<ZParameter*>(child.object)) return AddParameter(parameter);
    if (auto* list = dynamic_cast<ZParameterList*>(child.object)) return AddList(list);
    return kErrIllegalType;
}

// With the counter at 3, a parameter that brings index 7 moves the counter to 8, and the next one
// without an index draws 8. An index below the counter, such as 1, leaves it where it is.
int ZParameterList::AddParameter(ZParameter* parameter) {
    if (!parameter || !index_provider_) return kErrNullPointer;
    int& next_index = index_provider_->next_index;
    int index = parameter->GetUserIndex(/*follow=*/false);
    const bool is_drawn = index == ZParameter::kNoUserIndex;
    if (is_drawn) {
        index = next_index;
        parameter->SetUserIndex(index);
    }
    // The counter stops at the largest index, so that one has to be checked like an index from the document.
    const bool is_last = index == INT_MAX;
    next_index = std::max(next_index, is_last ? index : index + 1);
    // A drawn index lies above those the counter has passed, so the search through this list and
    // its nested ones is needed only for an index the parameter brought along, or for INT_MAX.
    if ((!is_drawn || is_last) && FindParameter(index, /*follow=*/false)) return kZMLMultiplyDefinedProperty;
    parameters_.emplace_back(parameter);
    return kOk;
}

int ZParameterList::AddList(ZParameterList* list) {
    lists_.emplace_back(list);
    return kOk;
}

int ZParameterList::GetParameterCount() const { return static_cast<int>(Living(parameters_).size()); }

ZParameter* ZParameterList::GetParameter(int position) const { return MemberAt(parameters_, position); }

int ZParameterList::GetListCount() const { return static_cast<int>(Living(lists_).size()); }

ZParameterList* ZParameterList::GetList(int position) const { return MemberAt(lists_, position); }

ZParameter* ZParameterList::FindDirectParameter(int index, bool follow) const {
    for (const auto& parameter : Living(parameters_)) {
        if (parameter->GetUserIndex(follow) == index) return parameter.Get();
    }
    return nullptr;
}

bool ZParameterList::HasIndex(int index) const { return FindDirectParameter(index, /*follow=*/true) != nullptr; }

ZParameter* ZParameterList::FindParameter(int index, bool follow) const {
    if (ZParameter* parameter = FindDirectParameter(index, follow)) return parameter;
    for (const auto& list : Living(lists_)) {
        if (ZParameter* parameter = list->FindParameter(index, follow)) return parameter;
    }
    return nullptr;
}

void ZParameterList::NotifyAll() {
    // Listeners may destroy any branch, this list's too, so the walk is over copies.
    const Members<ZParameter> parameters = parameters_;
    const Members<ZParameterList> lists = lists_;
    for (const auto& parameter : parameters) {
        // The test comes right before the call because a listener of an earlier parameter may have
        // deleted this one.
        if (parameter) parameter->NotifyListeners();
    }
    for (const auto& list : lists) {
        if (list) list->NotifyAll();
    }
}

void ZParameterList::SetAllDirty() {
    for (const auto& parameter : Living(parameters_)) parameter->SetDirty(nullptr);
    for (const auto& list : Living(lists_)) list->SetAllDirty();
}

}  // namespace ZTools
