/*
 * Keeps scene requests in a fixed array and two flags until Take returns them as one list. Park
 * drops a repeat of the last entry and, when the array is full, removes one older entry to make
 * room. Only the first FCount entries are live; the rest are leftovers.
 */
#include "graphics/scene_requests.h"

#include <algorithm>

namespace kestrando {

namespace {

// Requests that act on the same turtles: the later one decides.
bool SameTarget(const TParkedRequest& a, const TParkedRequest& b)
{
    auto target = [](const TParkedRequest& r) {
        switch (r.Request) {
        case TSceneRequest::ShowTold:
        case TSceneRequest::HideTold:
            return 0;
        case TSceneRequest::ShowAll:
        case TSceneRequest::HideAll:
            return 1;
        default:
            // ShowNamed falls here, and the name comparison below then tells one turtle from
            // another.
            return 2;
        }
    };
    return target(a) == target(b) && a.Name == b.Name;
}

}  // namespace

void TSceneRequestQueue::Park(TSceneRequest request, std::string_view name)
{
    if (request == TSceneRequest::PlaceAll) {
        FPlaceAll = true;
        return;
    }
    if (request == TSceneRequest::InvalidateAll) {
        FInvalidateAll = true;
        return;
    }
    TParkedRequest entry{request, std::string(name)};
    // Only the last entry is compared, since in show, hide, show the second show still matters.
    if (FCount > 0 && FEntries[FCount - 1] == entry)
        return;
    if (FCount == Capacity) {
        auto end = FEntries.begin() + FCount;
        auto victim =
            std::find_if(FEntries.begin(), end, [&](const TParkedRequest& r) { return SameTarget(r, entry); });
        if (victim == end)
            victim = FEntries.begin();
        // Closing the gap by shifting keeps the remaining requests in the order they were made.
        std::move(victim + 1, end, victim);
        --FCount;
    }
    FEntries[FCount++] = std::move(entry);
}

void TSceneRequestQueue::Clear()
{
    FCount = 0;
    FPlaceAll = false;
    FInvalidateAll = false;
}

std::vector<TParkedRequest> TSceneRequestQueue::Take()
{
    std::vector<TParkedRequest> taken(FEntries.begin(), FEntries.begin() + FCount);
    if (FPlaceAll)
        taken.push_back({TSceneRequest::PlaceAll, {}});
    if (FInvalidateAll)
        taken.push_back({TSceneRequest::InvalidateAll, {}});
    Clear();
    return taken;
}

}  // namespace kestrando
