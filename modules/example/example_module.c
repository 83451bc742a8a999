/* An example extension module: ext.twice, ext.run, ext.keep, ext.kept and ext.fail, with German
   names. Compile definitions make the variants the tests need. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kestrando_extension.h"

/* Keeps the entry points visible to the host even when the build hides symbols by default. */
#define EXPORT __attribute__((visibility("default")))

#ifndef EXAMPLE_WHO
#define EXAMPLE_WHO "example"
#endif

/* The codes must stay consecutive: AddNames counts up from Twice, and LOGODLLINIT reports only the
   first and the last. */
enum { Twice = 330, Run = 331, Keep = 332, Kept = 333, Fail = 334 };
enum { NotANumber = 4098, ExtensionError = 41 };

/* Stored by LOGODLLINIT for functions that are not handed the services themselves, such as
   REACTMESSAGE. */
static LogoHeapService Heap;
static LogoRunService RunLogo;
static LogoWordService Words;
/* Kept across calls; registered with the collector, which keeps it up to date. */
static LogoValue KeptValue;

/* In the order of the codes and of the name tables. The second number is 1 for the codes whose
   case in DOIT pops an input and 0 for the others. */
static const LogoPrimitiveInfo Attributes[] = {
    {Twice, 1, 1, 0xFF}, {Run, 1, 1, 0xFF}, {Keep, 1, 1, 0xFF}, {Kept, 0, 1, 0xFF}, {Fail, 0, 1, 0xFF},
};

/* Writes a line to the file that KESTRANDO_EXAMPLE_MARKER names, when it is set. */
static void Mark(const char* text)
{
    const char* name = getenv("KESTRANDO_EXAMPLE_MARKER");
    FILE* file = name ? fopen(name, "a") : NULL;
    if (file) {
        fprintf(file, "%s\n", text);
        fclose(file);
    }
}

/* Appends one entry to a line whose byte 0 holds the length in use: the code, the name, then a
   blank. Codes from 256 up take two bytes, 0 and the code less 256, so 330 is stored as 0, 74.
   With ext.twice as the first name, the length goes from 0 to 2 + 9 + 1 = 12. */
static void AddEntry(LogoNameLine line, uint16_t code, const char* name)
{
    size_t length = line[0];
    const size_t n = strlen(name);
    /* The 3 stands for two code bytes and the blank. An entry that does not fit is left out whole,
       with the line unchanged. */
    if (length + 3 + n > 123)
        return;
    if (code >= 256) {
        line[++length] = 0;
        line[++length] = (unsigned char)(code - 256);
    } else {
        line[++length] = (unsigned char)code;
    }
    memcpy(line + length + 1, name, n);
    length += n;
    line[++length] = ' ';
    line[0] = (unsigned char)length;
}

/* names has to follow the order of the codes, since the index alone ties a name to its primitive. */
static void AddNames(LogoAddNamesService add, uint8_t language, const char* const names[5])
{
    LogoNameLine line = {0};
    uint16_t i;
    for (i = 0; i < 5; ++i)
        AddEntry(line, (uint16_t)(Twice + i), names[i]);
    add((const LogoNameLine*)&line, 1, language, Attributes, 5);
}

EXPORT uint8_t LOGODLLINIT(uint16_t* firstCode, uint16_t* lastCode, LogoCallPrimitiveService call,
                           LogoSymbolService symbols, LogoHeapService heap, LogoWordService words, LogoRunService run)
{
    LogoHeapRecord r;
    (void)call;
    (void)symbols;
    Heap = heap;
    RunLogo = run;
    Words = words;
    *firstCode = Twice;
    *lastCode = Fail;
    /* Service records are cleared before use, so fields an operation does not set are zero. */
    memset(&r, 0, sizeof r);
    r.Operation = LogoProtect;
    r.Variable = &KeptValue;
    Heap(&r);
    /* Marked before the answer, so a refusing variant leaves its line too. */
    Mark("init " EXAMPLE_WHO);
#ifdef EXAMPLE_REFUSING
    return 0;
#else
    return 1;
#endif
}

#ifndef EXAMPLE_NO_DOIT
/* Takes the top input off the host's value stack; DOIT calls it once for each input a primitive
   has. */
static LogoValue Pop(void)
{
    LogoHeapRecord r;
    memset(&r, 0, sizeof r);
    r.Operation = LogoPopValue;
    Heap(&r);
    return r.Result;
}

static void SetError(uint16_t code, LogoValue datum)
{
    LogoRunRecord r;
    memset(&r, 0, sizeof r);
    r.Operation = LogoSetError;
    r.Code = code;
    r.Value = datum;
    RunLogo(&r);
}

/* Converts the value to a number, doubles it and makes a new atom, using one record for both
   calls. Kind 1 holds a 32-bit integer, kind 2 a 10-byte floating number. A value that is no
   number sets the error and gives 0. */
static LogoValue Doubled(LogoValue value)
{
    LogoWordRecord w;
    memset(&w, 0, sizeof w);
    w.Operation = LogoWordToNumber;
    w.A = value;
    Words(&w);
    if (!w.ResultBoolean) {
        SetError(NotANumber, value);
        return 0;
    }
    if (w.ResultNumber.Kind == 1) {
        int32_t n;
        memcpy(&n, w.ResultNumber.Value, sizeof n);
        /* Within these limits doubling cannot overflow: 1073741823 gives 2147483646, while
           1073741824 would give 2147483648, one too many for int32_t, and so goes the floating
           way. */
        if (n > -1073741824 && n < 1073741824) {
            n *= 2;
            memcpy(w.NumberArgument.Value, &n, sizeof n);
            w.NumberArgument.Kind = 1;
        } else {
            long double x = (long double)n * 2;
            /* On x86 a long double has its value in the first 10 bytes and padding after them, so
               sizeof would copy too much. */
            memcpy(w.NumberArgument.Value, &x, 10);
            w.NumberArgument.Kind = 2;
        }
    } else {
        long double x;
        memcpy(&x, w.ResultNumber.Value, 10);
        x *= 2;
        memcpy(w.NumberArgument.Value, &x, 10);
        w.NumberArgument.Kind = 2;
    }
    w.Operation = LogoNumberToAtom;
    Words(&w);
    return w.ResultValue;
}

/* Runs the primitive with the given code. The case itself must pop the inputs, as they arrive on
   the value stack and not as arguments; 0 is returned where there is no result. */
EXPORT LogoValue DOIT(uint16_t code, uint8_t inputs, LogoCallPrimitiveService call, LogoSymbolService symbols,
                      LogoHeapService heap, LogoWordService words, LogoRunService run)
{
    LogoValue value;
    (void)inputs;
    (void)call;
    (void)symbols;
    (void)heap;
    (void)words;
    switch (code) {
    case Twice:
        return Doubled(Pop());
    case Run: {
        LogoRunRecord r;
        memset(&r, 0, sizeof r);
        r.Operation = LogoRunList;
        r.Value = Pop();
        r.Mode = 5;
        run(&r);
        return 0;
    }
    case Keep:
        value = Pop();
        KeptValue = value;
        return 0;
    case Kept:
        /* Still 0 before the first ext.keep, as a static starts at zero. */
        return KeptValue;
    case Fail: {
        LogoRunRecord r;
        memset(&r, 0, sizeof r);
        /* The text is handed over first, then the error it belongs to is set. */
        r.Operation = LogoSetErrorText;
        r.Text = EXAMPLE_WHO " cannot do that";
        run(&r);
        SetError(ExtensionError, 0);
        return 0;
    }
    default:
        return 0;
    }
}
#endif

EXPORT void INITTABLE(LogoAddNamesService add)
{
#ifdef EXAMPLE_NO_DOIT
    static const char* const names[5] = {"bad.one", "bad.two", "bad.three", "bad.four", "bad.five"};
#else
    static const char* const names[5] = {"ext.twice", "ext.run", "ext.keep", "ext.kept", "ext.fail"};
#endif
    AddNames(add, 0, names);
}

EXPORT void INITTABLEVERZIA(LogoAddNamesService add)
{
    /* The escape ends before the h, which is no hexadecimal digit, so it is the single byte FC, ü
       in Latin-1. */
    static const char* const names[5] = {"ext.doppelt", "ext.f\xfchre", "ext.merke", "ext.gemerkt", "ext.scheitere"};
    AddNames(add, 1, names);
}

EXPORT uint8_t INITTABLETEST(LogoTestNamesService test)
{
    (void)test;
    /* Accepts without looking at the names. */
    return 1;
}

/* A pop-up with the greeting, item 2003. */
EXPORT void INITMENU(const LogoMenuApi* menu)
{
    LogoHandle popup = menu->AddPopup(menu->Menu, "Example");
    if (popup)
        menu->AppendItem(popup, 2003, "Greeting");
}

/* Menu item 2003 greets; other commands are not the module's. */
EXPORT uint8_t REACTMESSAGE(LogoCommandMessage* message)
{
    static LogoValue greeting;
    LogoRunRecord r;
    LogoWordRecord w;
    /* RunLogo is null until LOGODLLINIT has run, and the other two services are stored along with
       it. */
    if (message->Command != 2003 || !RunLogo)
        return 0;
    memset(&w, 0, sizeof w);
    w.Operation = LogoMakeWord;
    w.BufferA = "hello from the menu";
    w.Argument2 = (uint16_t)strlen(w.BufferA);
    Words(&w);
    greeting = w.ResultValue;
    {
        LogoHeapRecord h;
        memset(&h, 0, sizeof h);
        /* Protected before the first LogoCons, which may move the word; the collector then updates
           greeting itself. */
        h.Operation = LogoProtect;
        h.Variable = &greeting;
        Heap(&h);
        /* [print [hello from the menu]]; the word print is made last, as the allocation of a
           cell may move every unprotected value. */
        h.Operation = LogoCons;
        h.Value = greeting;
        h.Second = 0;
        Heap(&h);
        greeting = h.Result;
        /* The record still asks for LogoCons with a Second of 0, so this wraps the list once more:
           [hello from the menu] becomes [[hello from the menu]]. */
        h.Value = greeting;
        Heap(&h);
        greeting = h.Result;
        memset(&w, 0, sizeof w);
        w.Operation = LogoMakeWord;
        w.BufferA = "print";
        w.Argument2 = 5;
        Words(&w);
        h.Value = w.ResultValue;
        h.Second = greeting;
        Heap(&h);
        greeting = h.Result;
        memset(&r, 0, sizeof r);
        r.Operation = LogoRunList;
        r.Value = greeting;
        r.Mode = 5;
        RunLogo(&r);
        /* Gives back the one registration made above. Without it each click would leave another
           one behind. */
        h.Operation = LogoUnprotect;
        h.Number = 1;
        Heap(&h);
    }
    message->Result = 1;
    return 1;
}

/* The chooser of ext.twice offers the input 21. */
EXPORT uint8_t CHOOSERS(LogoHandle window, uint16_t code, LogoString* text, uint8_t flag1, uint8_t flag2, uint8_t flag3,
                        uint8_t flag4, uint8_t flag5, uint8_t* answered)
{
    static const char offered[] = "21";
    (void)window;
    (void)flag1;
    (void)flag2;
    (void)flag3;
    (void)flag4;
    (void)flag5;
    *answered = 0;
    if (code != Twice)
        return 0;
    (*text)[0] = (unsigned char)(sizeof offered - 1);
    /* The text is counted, not terminated: byte 0 holds 2, followed by the two digits. */
    memcpy(*text + 1, offered, sizeof offered - 1);
    *answered = 1;
    return 1;
}

#ifdef EXAMPLE_ERROR_TEXTS
/* The texts of error 4 (no such procedure) and the title of every error report. */
EXPORT uint8_t GETERRORREC(LogoErrorText* texts, uint16_t code)
{
    if (code != 4)
        return 0;
    /* Only pointers are passed back, so the texts must outlive the call, as string literals do. */
    texts->Template = "The example knows no #h";
    texts->Detail = NULL;
    return 1;
}

EXPORT uint8_t GETERRORTITLE(const char** title, uint8_t kind)
{
    (void)kind;
    *title = "Example: ";
    return 1;
}
#endif

#ifdef EXAMPLE_SAYERROR
EXPORT uint8_t SAYERROR(uint8_t errorDialogs, uint8_t target, LogoHandle ownerObject, LogoHandle ownerWindow,
                        uint16_t code, uint8_t kind, uint16_t helpTopic)
{
    char line[40];
    (void)errorDialogs;
    (void)target;
    (void)ownerObject;
    (void)ownerWindow;
    (void)kind;
    (void)helpTopic;
    /* The longest line, error 65535, has 11 characters and fits easily. */
    snprintf(line, sizeof line, "error %u", (unsigned)code);
    Mark(line);
    return 1;
}
#endif
