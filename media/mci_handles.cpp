/*
 * Gives windows and painters numbers and finds them again, in two separate tables, so window 1 and
 * painter 1 can both exist. The tables only borrow the pointers: an object must be unregistered
 * before it is destroyed.
 */
#include "media/mci_handles.h"

#include <map>

namespace kestrando {

namespace {

template <typename T> struct THandleTable {
    std::map<int, T*> Entries;
    // Counts up from 1 and takes no erased number again, so a stale number finds nothing and 0 can
    // stand for no window.
    int Next = 1;

    int Register(T* entry)
    {
        Entries[Next] = entry;
        return Next++;
    }
    T* Find(int number) const
    {
        const auto found = Entries.find(number);
        return found == Entries.end() ? nullptr : found->second;
    }
};

THandleTable<QWidget> Windows;
THandleTable<QPainter> Painters;

}  // namespace

int RegisterMciWindow(QWidget* window) { return Windows.Register(window); }
void UnregisterMciWindow(int number) { Windows.Entries.erase(number); }
QWidget* MciWindowOfNumber(int number) { return Windows.Find(number); }

int RegisterMciPainter(QPainter* painter) { return Painters.Register(painter); }
void UnregisterMciPainter(int number) { Painters.Entries.erase(number); }
QPainter* MciPainterOfNumber(int number) { return Painters.Find(number); }

}  // namespace kestrando
