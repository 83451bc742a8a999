/*
 * Carries out the file commands of the main window: new, open, merge, save, demonstration and set
 * path. FileCommand receives the registered command numbers and calls one function for each kind
 * of work. Opening a project or demonstration moves RunState from 1 to 2 and ends in RunStartup,
 * which queues a startup line or returns to the prompt. Lines for the interpreter are left in
 * CommandLineText and announced by a command character queued to the console. Errors travel in
 * ErrorCode and are shown and reset by ReportAndClear.
 */
#include "shell/file_commands.h"

#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "console/console_window.h"
#include "console/line_editor.h"
#include "files/demo_dialog.h"
#include "files/file_dialog_options.h"
#include "files/folder_dialog.h"
#include "files/logo_file_dialog.h"
#include "files/project/library_primitives.h"
#include "files/project/project_format.h"
#include "files/project/project_reader.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/evaluator/error_report.h"
#include "interpreter/heap/objects.h"
#include "interpreter/heap/value_stack.h"
#include "interpreter/io/folders.h"
#include "interpreter/io/source_loading.h"
#include "interpreter/values/words.h"
#include "interpreter/vocabulary/file_dispatch.h"
#include "interpreter/vocabulary/primitive_codes.h"
#include "interpreter/vocabulary/primitive_names.h"
#include "interpreter/workspace/logo_options.h"
#include "interpreter/workspace/workspace.h"
#include "native/code_page_case.h"
#include "native/file_access.h"
#include "native/file_names.h"
#include "native/folder_listing.h"
#include "platform/code_page.h"
#include "shell/main_window.h"
#include "texts/ui_strings.h"
#include "windows/main_commands.h"
#include "windows/message_box.h"
#include "windows/yes_no_dialogs.h"

namespace kestrando {

namespace {

constexpr uint16_t NewCommand = 210;
constexpr uint16_t OpenCommand = 211;
constexpr uint16_t OpenWithoutStartCommand = 2110;
constexpr uint16_t SaveAsCommand = 212;
constexpr uint16_t SaveAsKeyCommand = 2120;
constexpr uint16_t SaveCommand = 213;
constexpr uint16_t DemoCommand = 998;
constexpr uint16_t SetPathCommand = 204;
constexpr uint16_t MergeCommand = 24330;
constexpr uint16_t LoadHelpTopic = 510;
constexpr uint16_t MergeHelpTopic = 522;
constexpr uint16_t InformationIconPanel =
    TagBit(TProjectTag::Information) | TagBit(TProjectTag::Icon) | TagBit(TProjectTag::Buttons);
constexpr uint8_t NoDemosKind = 6;
constexpr size_t CaptionLimit = 81;
constexpr size_t CaptionNameLimit = 12;
constexpr uint8_t NewPromptCommand = 28;
constexpr uint8_t FreshLineCommand = 29;
constexpr uint8_t RunCommandLine = 31;

// Commands travel as characters in the console's queue; without a console window they are dropped.
void SendLineEditor(uint8_t command)
{
    if (ConsoleWindowPtr)
        ConsoleWindowPtr->QueueChar(command);
}

// The queued character carries no text, so the line must be in place before it is sent.
void RunLine(const std::string& line)
{
    CommandLineText = line;
    SendLineEditor(RunCommandLine);
}

void ReportAndClear()
{
    if (ErrorCode == 0)
        return;
    // The report comes before the reset because it needs the error. A code left standing would
    // make a later ErrorCode test see a failure that is already reported.
    ReportErrorInMainWindow(0, 0, 0);
    SetError(0, Nil);
}

// "C:\LOGO\A.LGP" gives "C:\LOGO"; a name without a backslash gives an empty folder.
std::string FolderOfPath(const std::string& path)
{
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A word the reader takes back as the path: every character but letters, digits and periods
// escaped, so that blanks, brackets and backslashes survive.
std::string QuotedPath(const std::string& path)
{
    std::string text = "\"";
    for (const char c : path) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.')
            text += '\\';
        text += c;
    }
    return text;
}

// A workspace cleared for a project keeps the project folder and the load path.
void ClearForProject()
{
    // Copies are taken because EraseAll works on the same globals.
    const std::string folder = ProjectFolder;
    const std::string loadPath = LoadPath;
    EraseAll(false);
    ProjectFolder = folder;
    LoadPath = loadPath;
    RefreshMemoryWindow();
}

// The sections a load takes for the parts chosen: the file's own for everything, otherwise the
// information, icon and button panel and those parts.
uint16_t SectionMask(uint16_t parts)
{
    // Zero stands for no selection at all, so the other parts no longer matter once everything is
    // chosen.
    if (parts & PartEverything)
        return 0;
    constexpr std::pair<uint16_t, uint16_t> Sections[] = {{PartPicture, TagBit(TProjectTag::Picture)},
                                                          {PartProcedures, TagBit(TProjectTag::Procedure)},
                                                          {PartVariables, TagBit(TProjectTag::Variable)},
                                                          {PartPropertyLists, TagBit(TProjectTag::PropertyList)},
                                                          {PartTurtles, TagBit(TProjectTag::Turtles)}};
    // Starting from the panel sections keeps a partial choice from coming out as 0, which would
    // mean everything. MergeFileCommand strips these sections again and must test for 0 itself.
    uint16_t mask = InformationIconPanel;
    for (const auto& [part, sections] : Sections)
        if (parts & part)
            mask = uint16_t(mask | sections);
    return mask;
}

// Either ProjectMerge or ProjectSettings goes in, not both; bury and tolerant are independent of
// that choice.
uint8_t LoadMode(uint16_t modes)
{
    return uint8_t(((modes & ModeBury) ? ProjectBury : 0) | ((modes & ModeMerge) ? ProjectMerge : ProjectSettings) |
                   ((modes & ModeTolerant) ? ProjectTolerant : 0));
}

void LoadProjectCommand(bool startup)
{
    if (RunState != 1)
        return;
    TLogoFileChoice choice;
    TFileDialogOptions options;
    // This presets the startup mode in the dialog; the value that counts is read back from options
    // afterwards.
    options.Modes = startup ? ModeRunStartup : 0;
    if (!RunLogoFileDialog(MainWindowPtr, false, ProjectFolder, choice, &options, TLogoFileType::Project,
                           LoadHelpTopic))
        return;
    MainWindowPtr->LastFileDialogResult = 1;
    const bool run = options.Modes & ModeRunStartup;
    if (!run)
        KeepWindowsShown = 1;
    // Set before the workspace is cleared; ClearForProject carries both folders over.
    LoadPath = FolderOfPath(choice.Path);
    if (AutoPath)
        ProjectFolder = LoadPath;
    // A source file is not read here but loaded by a queued load command, so RunState stays 1 for
    // now and the workspace counts as modified already.
    if (HasExtension(choice.Path, ".LGO")) {
        WorkspaceModified = true;
        RunLine(PrimitiveNameOfCode(CodeOf(TPrimitiveCode::Load), 0) + " " + QuotedPath(choice.Path));
        return;
    }
    // From here on an exit must lead back to state 1, or the commands that test RunState stay
    // blocked. The error branch does this itself, and RunStartup does it when it queues no line.
    SetRunState(2);
    const bool merge = options.Modes & ModeMerge;
    if (merge)
        WorkspaceModified = true;
    else
        ClearForProject();
    // With no parts chosen the file is not read. Without merge the workspace has been cleared all
    // the same, and the user gets a prompt.
    if (options.Parts == 0) {
        RunStartup(false);
        return;
    }
    LoadProject(choice.Path, LoadMode(options.Modes), SectionMask(options.Parts));
    if (ErrorCode != 0) {
        ReportAndClear();
        SetRunState(1);
        SendLineEditor(NewPromptCommand);
        return;
    }
    // After a merge the workspace no longer matches one file, so it counts as modified; after a
    // plain load it does not.
    WorkspaceModified = merge;
    if (!merge)
        UpdateCaption();
    RunStartup(run);
}

// Procedures, variables, property lists and turtles of a project, or a source file, into the
// workspace; the project file stays the one it was.
void MergeFileCommand()
{
    constexpr uint16_t MergedParts = PartProcedures | PartVariables | PartPropertyLists | PartTurtles;
    TLogoFileChoice choice;
    TFileDialogOptions options;
    options.Parts = MergedParts;
    options.Modes = ModeMerge;
    // The greyed boxes hold the choice to the four merged parts and keep merge mode fixed.
    options.DisabledParts = PartEverything | PartPicture;
    options.DisabledModes = ModeMerge | ModeRunStartup;
    if (!RunLogoFileDialog(MainWindowPtr, false, ProjectFolder, choice, &options, TLogoFileType::Project,
                           MergeHelpTopic))
        return;
    if (HasExtension(choice.Path, ".LGO")) {
        RunLine(PrimitiveNameOfCode(CodeOf(TPrimitiveCode::Load), 0) + " " + QuotedPath(choice.Path));
        return;
    }
    // Choosing procedures alone leaves just the procedure section. With nothing chosen the mask is
    // 0, which LoadProject would take as the file's own sections, hence the return below.
    const uint16_t mask = uint16_t(SectionMask(options.Parts & MergedParts) & ~InformationIconPanel);
    if (mask == 0)
        return;
    // Keeping the old name makes a later Save write to the project that was open, not to the
    // merged file.
    const std::string projectFile = ProjectFileName;
    LoadProject(choice.Path, LoadMode(options.Modes | ModeMerge), mask);
    WorkspaceModified = true;
    RefreshMemoryWindow();
    ProjectFileName = projectFile;
    ReportAndClear();
}

// The information texts and the coded flag of one save, put back when it fails.
class TSaveTexts {
public:
    explicit TSaveTexts(const TFileDialogOptions& options)
        : title_(ProjectTitle), shortText_(ProjectInfo2), description_(ProjectInfo3), coded_(CodedSave)
    {
        // The project texts are globals, so the new ones are put in before the save starts. A text
        // the options leave unset keeps its present value.
        ProjectTitle = options.Title.value_or(ProjectTitle);
        ProjectInfo2 = options.ShortText.value_or(ProjectInfo2);
        ProjectInfo3 = options.Description.value_or(ProjectInfo3);
        CodedSave = (options.Modes & ModeCoded) ? 1 : 0;
    }
    ~TSaveTexts()
    {
        // The coded flag is put back even after success; the choice lives on in LastSave. The
        // texts go back only if Saved was not called.
        CodedSave = coded_;
        if (saved_)
            return;
        ProjectTitle = title_;
        ProjectInfo2 = shortText_;
        ProjectInfo3 = description_;
    }
    // A copy would put the old texts back a second time.
    TSaveTexts(const TSaveTexts&) = delete;
    TSaveTexts& operator=(const TSaveTexts&) = delete;
    void Saved() { saved_ = true; }

private:
    std::string title_, shortText_, description_;
    uint8_t coded_;
    bool saved_ = false;
};

// The parts and modes of the last Save as, which Save repeats and the next Save as offers.
struct TSaveChoice {
    uint16_t Parts = EveryPart;
    uint16_t Modes = 0;
};
// Empty until a Save as succeeds; until then SaveChoice offers every part and takes the coded mode
// from CodedSave.
std::optional<TSaveChoice> LastSave;

TSaveChoice SaveChoice() { return LastSave.value_or(TSaveChoice{EveryPart, uint16_t(CodedSave ? ModeCoded : 0)}); }

// The third mode is greyed.
TFileDialogOptions SaveOptions()
{
    TFileDialogOptions options;
    options.Parts = SaveChoice().Parts;
    options.Modes = SaveChoice().Modes;
    options.ModeBoxes = 3;
    options.DisabledModes = ModeRunStartup;
    options.Title = ProjectTitle;
    options.ShortText = ProjectInfo2.substr(0, ShortTextLimit);
    options.Description = ProjectInfo3;
    return options;
}

// Everything, or the information, icon and button panel with the parts chosen.
TProjectContent SavedContent(const TSaveChoice& choice)
{
    TProjectContent content;
    const uint16_t sections = SectionMask(choice.Parts);
    // SectionMask's 0 for everything is turned into the explicit set of sections here.
    content.Sections = sections == 0 ? ProjectSections : sections;
    content.Bury = choice.Modes & ModeBury;
    return content;
}

bool SaveAs()
{
    TLogoFileChoice choice;
    TFileDialogOptions options = SaveOptions();
    if (!RunLogoFileDialog(MainWindowPtr, true, ProjectFolder, choice, &options))
        return false;
    // Refusing the overwrite leaves before the project texts are touched.
    if (FileExists(choice.Path) && !ConfirmOverwrite(MainWindowPtr, choice.Path))
        return false;
    bool saved = false;
    // Declared before the save so that the file gets the new texts. On the failure return its
    // destructor restores the old ones.
    TSaveTexts texts(options);
    if (choice.Type == TLogoFileType::Source) {
        saved = SaveSourceFile(choice.Path, false);
    } else {
        saved = SaveProjectFile(choice.Path, SavedContent({options.Parts, options.Modes}));
    }
    if (!saved) {
        ReportAndClear();
        return false;
    }
    texts.Saved();
    LastSave = TSaveChoice{options.Parts, options.Modes};
    // A source file does not become the project file: with ProjectFileName empty, the next Save
    // goes through SaveAs again.
    if (choice.Type == TLogoFileType::Source) {
        LoadFileName = choice.Path;
        ProjectFileName.clear();
    } else {
        ProjectFileName = choice.Path;
        LastProjectName = choice.Path;
    }
    WorkspaceModified = false;
    // Comes last because the caption is built from the title and names set above.
    UpdateCaption();
    return true;
}

// A failed save keeps the name, the caption and WorkspaceModified.
bool Save()
{
    if (ProjectFileName.empty())
        return SaveAs();
    TFileDialogOptions options;
    // Only the modes are filled in, for the coded flag; the unset texts leave the project's own in
    // place.
    options.Modes = SaveChoice().Modes;
    TSaveTexts texts(options);
    if (!SaveProjectFile(ProjectFileName, SavedContent(SaveChoice()))) {
        ReportAndClear();
        return false;
    }
    texts.Saved();
    WorkspaceModified = false;
    return true;
}

void New()
{
    if (RunState != 1)
        return;
    // The question appears only for a modified, non-empty workspace that is not a demonstration.
    // An answer other than yes cancels the command.
    if (!IsDemoProject() && !IsWorkspaceEmpty() && WorkspaceModified &&
        AskYesNo(MainWindowPtr, MessageText(8), MessageText(7)) != IDYES)
        return;
    EraseAll(true);
    // Names and texts must be empty before UpdateCaption runs, or the old project would still show
    // in the title bar.
    ProjectFileName.clear();
    ProjectTitle.clear();
    ProjectInfo2.clear();
    ProjectInfo3.clear();
    LoadFileName.clear();
    WorkspaceModified = false;
    RefreshMemoryWindow();
    UpdateCaption();
    KeepWindowsShown = 1;
    SendLineEditor(FreshLineCommand);
}

bool HasDemonstrations()
{
    return !ListFolder(DemoFolder + "\\*.lgp", false).empty() || !ListFolder(DemoFolder + "\\*.*", true).empty();
}

void Demonstration()
{
    if (RunState != 1)
        return;
    if (!HasDemonstrations()) {
        // The error is set only for the report and reset at once, so nothing later sees it.
        SetError(NoDemonstrations, Nil);
        ReportErrorInMainWindow(0, NoDemosKind, 0);
        SetError(0, Nil);
        return;
    }
    // The dialog starts from the demonstration folder and leaves its choice in the same string.
    std::string name = DemoFolder + "\\";
    if (!RunNewDemoDialog(MainWindowPtr, name))
        return;
    SetRunState(2);
    // ClearForProject keeps only the project folder and the load path, so this folder is carried
    // over here. It must be back before ExpandFileName uses it.
    const std::string demoFolder = DemoFolder;
    ClearForProject();
    DemoFolder = demoFolder;
    ExpandFileName(name, DemoFolder, ".lgp");
    LoadPath = FolderOfPath(name);
    // Mask 0 takes the file's own sections.
    LoadProject(name, ProjectSettings, 0);
    WorkspaceModified = false;
    if (ErrorCode != 0) {
        ReportAndClear();
        // A failed demonstration is erased again, whereas LoadProjectCommand erases nothing after
        // a failed load.
        EraseAll(true);
        SetRunState(1);
        RefreshMemoryWindow();
        SendLineEditor(NewPromptCommand);
        return;
    }
    UpdateCaption();
    RunStartup(true);
}

void SetPath()
{
    if (RunState != 1)
        return;
    // The dialog works on a copy, so cancelling leaves ProjectFolder as it was.
    std::string folder = ProjectFolder;
    if (!FolderDialog(MainWindowPtr, folder))
        return;
    SetError(0, Nil);
    // The folder is set through the primitive itself, with one input pushed and a count of 1 to
    // match.
    PushValue(MakeWord(folder));
    DispatchFilePrimitives(CodeOf(TPrimitiveCode::SetPath), 1);
    ReportAndClear();
}

void FileCommand(uint16_t command)
{
    switch (command) {
    case NewCommand:
        New();
        break;
    case DemoCommand:
        Demonstration();
        break;
    case SetPathCommand:
        SetPath();
        break;
    case MergeCommand:
        MergeFileCommand();
        break;
    case OpenCommand:
    case OpenWithoutStartCommand:
        // 211 presets the run of the startup procedure, 2110 does not.
        LoadProjectCommand(command == OpenCommand);
        break;
    case SaveCommand:
    case SaveAsCommand:
    case SaveAsKeyCommand:
        // LastFileDialogResult is set only when the save succeeded; a cancelled or failed one
        // leaves it alone.
        if (RunState == 1 && (command == SaveCommand ? Save() : SaveAs()))
            MainWindowPtr->LastFileDialogResult = 1;
        break;
    default:
        break;
    }
}

}  // namespace

void UpdateCaption()
{
    if (!MainWindowPtr)
        return;
    // A project title is used alone; the file name counts only when there is none.
    std::string caption = ProjectTitle;
    if (caption.empty()) {
        caption = MessageText(4);
        std::string name = ProjectFileName.empty() ? LoadFileName : ProjectFileName;
        if (!name.empty()) {
            // C:\LOGO\myproject12345.LGP loses folder and extension, is cut to 12 characters and
            // shows as "Myproject123". Without a backslash rfind gives npos, and adding 1 wraps to
            // 0, which keeps the whole name.
            name = name.substr(name.rfind('\\') + 1);
            if (HasExtension(name, ".LGP"))
                name = name.substr(0, name.find('.'));
            name = name.substr(0, CaptionNameLimit);
            if (!name.empty())
                name[0] = char(UpCaseChar(uint8_t(name[0])));
            caption += " - " + name;
        }
    }
    MainWindowPtr->setWindowTitle(CodePageToQString(caption.substr(0, CaptionLimit)));
}

bool IsDemoProject()
{
    // The size test guarantees that the name is at least as long as the prefix with its backslash,
    // so the loop stays within bounds.
    if (DemoFolder.empty() || ProjectFileName.size() <= DemoFolder.size())
        return false;
    // The backslash keeps C:\DEMOS2\A.LGP from counting as a file in C:\DEMOS.
    const std::string prefix = DemoFolder + "\\";
    for (size_t i = 0; i < prefix.size(); ++i)
        if (UpCaseChar(uint8_t(prefix[i])) != UpCaseChar(uint8_t(ProjectFileName[i])))
            return false;
    return true;
}

// Answers false only when a start was asked for and no startup procedure exists.
bool RunStartup(bool run)
{
    std::string name = "startup";
    // The German name is taken only if a procedure of that name is defined; otherwise "startup"
    // stands.
    if (NameLanguage == 1) {
        const std::string german = std::string(MessageText(66)).substr(0, 30);
        const TValue symbol = FindWord(german);
        if (symbol != Nil && Symbol(symbol).Procedure != Nil)
            name = german;
    }
    const TValue symbol = FindWord(name);
    const bool exists = symbol != Nil && Symbol(symbol).Procedure != Nil;
    // When the line is queued RunState is left alone; the other path sets it to 1 and asks for a
    // prompt.
    if (run && exists) {
        RunLine(name);
        return true;
    }
    if (MainWindowPtr)
        MainWindowPtr->EnsureTextWindowShown();
    SetRunState(1);
    RefreshMemoryWindow();
    SendLineEditor(NewPromptCommand);
    return !run;
}

void InstallFileCommands()
{
    // One handler serves all these numbers, so a new command needs an entry here and a case in
    // FileCommand.
    for (const uint16_t command : {NewCommand, DemoCommand, SetPathCommand, OpenCommand, OpenWithoutStartCommand,
                                   SaveAsCommand, SaveAsKeyCommand, SaveCommand, MergeCommand})
        RegisterMainCommand(command, FileCommand);
    SourceLoadHooks.UpdateCaption = UpdateCaption;
}

}  // namespace kestrando
