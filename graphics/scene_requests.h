#pragma once

// Requests that window handlers make while a scene update is open, parked
// until it ends. Show and hide requests keep their order; paint requests are
// flags of their own, so they never displace a show or hide request.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrando {

enum class TSceneRequest : uint8_t {
    ShowTold = 1,
    HideTold = 2,
    ShowAll = 3,
    HideAll = 4,
    PlaceAll = 5,       // a paint of the window, a change of the world
    InvalidateAll = 6,  // a full repaint
    ShowNamed = 8,      // show one turtle by name
};

struct TParkedRequest {
    TSceneRequest Request = TSceneRequest::ShowTold;
    std::string Name;  // for ShowNamed
    friend bool operator==(const TParkedRequest&, const TParkedRequest&) = default;
};

class TSceneRequestQueue {
public:
    static constexpr size_t Capacity = 16;

    // A request equal to the last parked one is not parked twice. When the
    // queue is full, the oldest request of the same kind of target (told,
    // all, or the same name) gives way, else the oldest.
    void Park(TSceneRequest request, std::string_view name = {});
    void Clear();
    bool Empty() const { return FCount == 0 && !FPlaceAll && !FInvalidateAll; }

    // The parked requests in the order they run (show and hide requests in
    // the order made, then the paint requests); the queue is left empty.
    std::vector<TParkedRequest> Take();

private:
    std::array<TParkedRequest, Capacity> FEntries;
    size_t FCount = 0;
    bool FPlaceAll = false;
    bool FInvalidateAll = false;
};

}  // namespace kestrando
