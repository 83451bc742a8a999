/* The interface of Kestrando extension modules (.lgx files beside the program). C99. */
#ifndef KESTRANDO_EXTENSION_H
#define KESTRANDO_EXTENSION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KESTRANDO_EXTENSION_VERSION 4
#define KESTRANDO_FIRST_EXTENSION_CODE 328

/* A reference to a Logo object; 0 is nil. */
typedef uint32_t LogoValue;
/* Counted text: a length byte, then up to 255 characters (Windows-1252). */
typedef unsigned char LogoString[256];
/* A name line: entries back to back, each a code byte (or 0 and code - 256), the name, a blank. */
typedef unsigned char LogoNameLine[124];
/* Windows, menus and the application: opaque handles. */
typedef void* LogoHandle;

#pragma pack(push, 1)
typedef struct LogoPrimitiveInfo {
    uint16_t Code;
    uint8_t Inputs; /* inputs without parentheses */
    uint8_t Kind;   /* 1 fixed inputs, 2 any number in parentheses */
    uint8_t Chooser;
} LogoPrimitiveInfo;
#pragma pack(pop)

/* Symbol service. */
enum LogoSymbolOperation {
    LogoSymbolOfWord = 0,
    LogoInternSymbolOfWord = 1,
    LogoFindWord = 2,
    LogoFindWordC = 3,
    LogoInternWord = 4,
    LogoSetVariable = 5,
    LogoForEachContentsItem = 6,
    LogoEraseAll = 7,
    LogoIsWorkspaceEmpty = 8,
    LogoSymbolOfCode = 9,
    LogoIsKeyword = 10,
    LogoPrimitiveNameOfCode = 11,
    LogoRefreshMemoryWindow = 12
};

typedef struct LogoSymbolRecord {
    LogoValue ResultValue;
    LogoString ResultText;
    uint8_t ResultBoolean;
    LogoValue Value;
    LogoString Name;
    const char* ZeroName;
    uint8_t Operation;
    /* Operations 9, 10 and 11. */
    uint16_t Code;
    uint8_t Language;
    /* Operation 6. */
    uint8_t ForEachKind;
    void (*ForEachProcedures[3])(void);
    uint8_t ForEachFlag;
} LogoSymbolRecord;

/* Heap service. */
enum LogoHeapOperation {
    LogoInternalError = 0,
    LogoProtect = 1,
    LogoUnprotect = 2,
    LogoFatalError = 3,
    LogoPushValue = 4,
    LogoPopValue = 5,
    LogoPeekValue = 6,
    LogoPushFrame = 7,
    LogoPopFrame = 8,
    LogoPushFullFrame = 9,
    LogoBigClean = 10,
    LogoMakeSavedBinding = 11,
    LogoCons = 12,
    LogoMakeAtom = 13,
    LogoMakePrefixedWord = 14,
    LogoMakeTurtle = 15,
    LogoMakeImageHolder = 16,
    LogoMakeSymbol = 17
};

typedef struct LogoHeapRecord {
    LogoValue Result;
    uint8_t Operation;
    uint16_t Number;     /* 0: error code; 2, 6: n; 7, 9: frame code; 13: length; 14: printed length */
    LogoValue* Variable; /* 1: a variable of the module, kept up to date by the collector */
    LogoValue Value;     /* 4: the value; 7, 9: item; 11: symbol; 12: first; 14: word */
    LogoValue Second;    /* 7, 9: lines; 11: saved value; 12: rest */
    LogoValue Third;     /* 9: extra; 11: next */
    uint8_t Byte;        /* 7, 9: state; 11: saved bits; 12: blanks; 13: kind; 14: prefix */
    uint8_t Wanted;      /* 7, 9 */
    uint8_t Taken;       /* 7, 9 */
    uint16_t Bitmaps[2]; /* 16: colour and mask bitmap handles */
    /* Operation 9. */
    int32_t Counter;
    int32_t Index;
    uint8_t SavedPreviousClass;
    uint16_t SavedCode;
    uint8_t SavedClass;
    uint8_t SavedInputs;
    LogoValue SavedStack;
    LogoValue SavedItem;
} LogoHeapRecord;

/* Word service. */
enum LogoWordOperation {
    LogoFoldCase = 0,
    LogoCompareWordsExact = 1,
    LogoCompareWords = 2,
    LogoCompareWordTexts = 3,
    LogoCompareStringToWord = 4,
    LogoCompareWordToString = 5,
    LogoCompareStrings = 6,
    LogoCompareBuffers = 7,
    LogoSubWord = 8,
    LogoFirstChar = 9,
    LogoWordButFirst = 10,
    LogoWordHead = 11,
    LogoWordLength = 12,
    LogoGetString = 13,
    LogoMakeWord = 14,
    LogoWordToNumber = 15,
    LogoNumberToAtom = 16,
    LogoBooleanWord = 17,
    LogoWordToBoolean = 18,
    LogoIsBinaryAtom = 19,
    LogoNumberToLongint = 20,
    LogoFormatNumber = 21
};

/* A number: kind 1 a 32-bit integer, kind 2 an 80-bit real, in the bytes after the kind. */
typedef struct LogoNumber {
    uint8_t Kind;
    uint8_t Value[10];
} LogoNumber;

typedef struct LogoWordRecord {
    LogoValue ResultValue;
    unsigned char ResultCharacter;
    int16_t ResultComparison;
    uint8_t ResultBoolean;
    LogoString ResultText;
    unsigned char ResultFolded;
    int32_t ResultInteger;
    uint16_t ResultLength;
    LogoNumber ResultNumber;
    LogoValue A;
    LogoValue B;
    LogoString TextA;
    LogoString TextB;
    const char* BufferA;
    const char* BufferB;
    uint8_t Operation;
    /* Argument 1: a character, a byte, a 16-bit number or a number. */
    unsigned char Character;
    uint16_t Number;
    LogoNumber NumberArgument;
    uint16_t Argument2;
    uint8_t Argument3;
} LogoWordRecord;

/* Run service. */
enum LogoRunOperation {
    LogoOpStack = 0,
    LogoDataSegment = 1,
    LogoMainWindowObject = 2,
    LogoMainWindowHandle = 3,
    LogoMemoryWindowHandle = 4,
    LogoGetErrorCode = 5,
    LogoSetError = 6,
    LogoReadMemory = 7,
    LogoWriteMemory = 8,
    LogoDisableWindows = 9,
    LogoEnableWindows = 10,
    LogoInterfaceVersion = 11,
    LogoPumpMessages = 12,
    LogoApplicationObject = 13,
    LogoGetFailedPrimitive = 14,
    LogoSetFailedPrimitive = 15,
    LogoRunList = 16,
    LogoTurtleListAddress = 17,
    LogoFirstToldTurtleAddress = 18,
    LogoTurtleTemplateAddress = 19,
    LogoWordTreeRootAddress = 20,
    LogoErrorCodeAddress = 21,
    LogoVersionText = 22,
    LogoNameTableLetter = 23,
    LogoReportError = 24,
    LogoLookupErrorMessage = 25,
    LogoGetErrorTitle = 26,
    LogoSetErrorText = 27 /* the message of error 41, from Text (at most 80 characters) */
};

typedef struct LogoRunRecord {
    LogoValue ResultFrame;
    LogoHandle ResultWindow;
    const void* ResultPointer;
    void* ResultWindowList;
    uint8_t ResultBytes[4];
    uint16_t Result16;
    uint8_t Operation;
    /* Arguments. */
    uint16_t Code;             /* 6: error code; 15: failed primitive; 22..26: error code or kind */
    LogoValue Value;           /* 6: datum; 16: the list */
    void* Address;             /* 7, 8 */
    uint8_t Bytes[4];          /* 8 */
    uint8_t Count;             /* 7, 8: n */
    uint8_t Mode;              /* 16: run mode (5 a new evaluation); 24: display target */
    uint8_t Kind;              /* 24, 26 */
    uint16_t HelpTopic;        /* 24 */
    LogoHandle Window;         /* 9: excluded window; 24: owner window object */
    void* WindowList;          /* 10 */
    const char* ErrorTemplate; /* 25: template; 26: title */
    const char* ErrorDetail;   /* 25 */
    const char* Text;          /* 27 */
} LogoRunRecord;

typedef LogoValue (*LogoCallPrimitiveService)(uint16_t code, uint8_t inputs);
typedef void (*LogoSymbolService)(LogoSymbolRecord* record);
typedef void (*LogoHeapService)(LogoHeapRecord* record);
typedef void (*LogoWordService)(LogoWordRecord* record);
typedef void (*LogoRunService)(LogoRunRecord* record);
typedef void (*LogoAddNamesService)(const LogoNameLine* lines, uint16_t lineCount, uint8_t language,
                                    const LogoPrimitiveInfo* attributes, uint16_t attributeCount);
typedef uint8_t (*LogoTestNamesService)(const LogoNameLine* lines, uint16_t lineCount,
                                        const LogoPrimitiveInfo* attributes, uint16_t attributeCount);

/* The exports, by name. */
typedef uint8_t (*LOGODLLINIT_EXPORT)(uint16_t* firstCode, uint16_t* lastCode, LogoCallPrimitiveService,
                                      LogoSymbolService, LogoHeapService, LogoWordService, LogoRunService);
typedef LogoValue (*DOIT_EXPORT)(uint16_t code, uint8_t inputs, LogoCallPrimitiveService, LogoSymbolService,
                                 LogoHeapService, LogoWordService, LogoRunService);
typedef void (*INITTABLE_EXPORT)(LogoAddNamesService);
typedef void (*INITTABLEVERZIA_EXPORT)(LogoAddNamesService);
typedef uint8_t (*INITTABLETEST_EXPORT)(LogoTestNamesService);
/* What INITMENU gets: the main menu and the two ways to add to it. */
typedef struct LogoMenuApi {
    LogoHandle Menu;
    /* Appends an item of command 2000 to 2009 with the text (Windows-1252) to the menu; 0 for
       another command. Choosing it sends the command to REACTMESSAGE. */
    uint8_t (*AppendItem)(LogoHandle menu, uint16_t command, const char* text);
    /* Appends a pop-up with the text to the menu; its handle, or 0. */
    LogoHandle (*AddPopup)(LogoHandle menu, const char* text);
} LogoMenuApi;
typedef void (*INITMENU_EXPORT)(const LogoMenuApi* menu);
typedef struct LogoCommandMessage {
    LogoHandle Receiver;
    uint16_t Message;
    uint16_t Command;
    intptr_t LParam;
    intptr_t Result;
} LogoCommandMessage;
typedef uint8_t (*REACTMESSAGE_EXPORT)(LogoCommandMessage* message);
typedef uint8_t (*CHOOSERS_EXPORT)(LogoHandle window, uint16_t code, LogoString* text, uint8_t flag1, uint8_t flag2,
                                   uint8_t flag3, uint8_t flag4, uint8_t flag5, uint8_t* answered);
typedef uint8_t (*NEWCHOOSERS_EXPORT)(LogoHandle window, uint16_t code, LogoString* text, uint8_t flag1, uint8_t flag2,
                                      uint8_t flag3, uint8_t flag4, uint8_t flag5, LogoValue datum, uint8_t* answered);
typedef struct LogoErrorText {
    const char* Template;
    const char* Detail;
} LogoErrorText;
typedef uint8_t (*GETERRORREC_EXPORT)(LogoErrorText* texts, uint16_t code);
typedef uint8_t (*GETERRORTITLE_EXPORT)(const char** title, uint8_t kind);
typedef uint8_t (*SAYERROR_EXPORT)(uint8_t errorDialogs, uint8_t target, LogoHandle ownerObject, LogoHandle ownerWindow,
                                   uint16_t code, uint8_t kind, uint16_t helpTopic);
typedef uint16_t (*FINDLINE_EXPORT)(uint8_t readingItem, uint8_t previousClass, LogoValue frames, LogoValue lines,
                                    LogoValue currentCell, LogoValue lastCell, uint8_t unused, uint8_t* found);
typedef void (*HISTLINE_EXPORT)(const char* line);

#ifdef __cplusplus
}
#endif

#endif
