#pragma once

namespace kestrando {

// Command numbers of the source editor and its windows.

constexpr int CmCut = 24320;
constexpr int CmCopy = 24321;
constexpr int CmPaste = 24322;
constexpr int CmDelete = 24323;
constexpr int CmDeleteWord = 24324;
constexpr int CmUndo = 24325;
constexpr int CmFind = 24326;
constexpr int CmReplace = 24327;
constexpr int CmFindNext = 24328;
constexpr int CmToggleHighlight = 409;
constexpr int CmToggleIndent = 410;
constexpr int CmChooseForWord = 996;
constexpr int CmChooserMenu = 504;
constexpr int CmMainCommand997 = 997;
constexpr int CmHistory = 309;

}  // namespace kestrando
