#pragma once

#include <cstdint>
#include <string_view>

#include "interpreter/base/heap_value.h"
#include "interpreter/values/change_bits.h"

namespace kestrando {

extern uint8_t BuryMode;               // 1 while bury or buryall runs
extern uint8_t CloseWithoutAsking;     // set by bye with the input false
extern uint8_t PrimitivesRedefinable;  // 1: primitives may be defined as procedures

// A symbol answers itself; an array is error 1794 through the recovery point;
// any other word is found or inserted by its text.
TValue InternSymbolOfWord(TValue word);
TValue InternWord(std::string_view name);
// A symbol answers itself; otherwise the symbol of the word's text, or nil.
TValue SymbolOfWord(TValue word);
TValue FindWord(std::string_view name);
TValue FindWordC(const char* name);

// The symbol's name as text, at most 255 characters.
std::string_view SymbolNameText(TValue symbol, std::string& buffer);

void SetSymbolValue(TValue symbol, TValue value);
TValue SetVariable(TValue value, std::string_view name);

// A variable, procedure or property list is visible when not buried or
// ShowBuried is 1; a procedure must also not be secret.
bool IsWorkspaceEmpty();

// Removes a procedure without the running test and without errors.
void EraseProcedureByName(std::string_view name);
// erase and bury of one variable named by a word, with their change bits and errors.
void EraseVariable(TValue word);
void BuryVariable(TValue word);

// The words of the visible procedures (22), variables (23, with colon) and
// property lists (24, with quote), and the buried ones (26).
TValue ProcedureNames();
TValue VariableNames();
TValue PropertyListNames();
TValue BuriedNames();

// Codes 3 to 29. The property-list and option codes go to their own
// dispatchers once installed.
TValue DispatchWorkspacePrimitives(uint16_t code, uint8_t count);
extern TValue (*PropertyListPrimitives)(uint16_t code, uint8_t count);
extern TValue (*OptionPrimitives)(uint16_t code, uint8_t count);

// What bye and erall need of the rest of the program.
struct TWorkspaceHooks {
    // The main window is asked to close (bye, and erall in project-run mode).
    void (*CloseMainWindow)() = nullptr;
    // True inside ask or each (the tell level is not the outermost).
    bool (*InsideTellLevel)() = nullptr;
    // The reset of erall beyond the workspace's own symbols.
    void (*ResetAll)(bool full) = nullptr;
    // The code-area cache of the property lists.
    void (*ClearCodeAreaCache)() = nullptr;
    // The memory window's check mark of setbury.
    void (*ShowBuriedChanged)() = nullptr;
};
extern TWorkspaceHooks WorkspaceHooks;

// erall and the New command: empties every symbol; full also resets the settings.
void EraseAll(bool full);

// The memory window as the workspace refresh uses it.
struct TMemoryWindowService {
    virtual ~TMemoryWindowService() = default;
    virtual void BeginUpdate() = 0;
    // Brings the list in line, setting the handled marks on the symbols.
    virtual void UpdateList() = 0;
    // list 49 procedures, 50 variables, 51 property lists.
    virtual void AddItem(uint8_t list, TValue symbol) = 0;
    virtual void ForgetCachedEntry(uint8_t list, TValue symbol) = 0;
    // Refreshes the open item view of that kind of the symbol, when there is one.
    virtual void RefreshItemView(uint8_t list, TValue symbol) = 0;
    virtual void EndUpdate() = 0;
    virtual void RepaintList() = 0;
};
extern TMemoryWindowService* MemoryWindowService;

// Brings the memory window and the open item views up to date.
void RefreshMemoryWindow();

}  // namespace kestrando
