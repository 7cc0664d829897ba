#pragma once

// Command numbers of the menu and the header buttons. Recent projects take the numbers from
// kCmdRecentFirst on, one per entry of the list.

namespace qorva {

inline constexpr int kCmdOpen = 32771;
inline constexpr int kCmdCreate = 32772;
inline constexpr int kCmdSettings = 32774;
inline constexpr int kCmdExit = 32775;
inline constexpr int kCmdViewLog = 32779;
inline constexpr int kCmdAbout = 32781;
inline constexpr int kCmdHelp = 32785;
inline constexpr int kCmdSave = 32790;
inline constexpr int kCmdSaveAs = 32791;
inline constexpr int kCmdCleanLog = 32799;
inline constexpr int kCmdRecent = 32815;
inline constexpr int kCmdRecentFirst = 32820;
inline constexpr int kCmdRecentLast = 32860;

// Commands of the header and the project panel that have no menu item.
inline constexpr int kCmdRecentPopup = 33001; // the header's recent-projects button
inline constexpr int kCmdAddBuffer = 33002;
inline constexpr int kCmdEditBuffer = 33003;
inline constexpr int kCmdDeleteBuffer = 33004;
inline constexpr int kCmdReport = 33005;

} // namespace qorva
