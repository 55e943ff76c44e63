#pragma once

// The clear-key web player lives in a module of its own (tavlion_web_player, a shared library
// beside the executable), opened when the first web player opens: the web engine it links maps
// about a hundred shared objects, which no start of the client should wait for, and a member
// who never opens a protected channel never carries them.
//
// The module exports two C functions: its interface version (kInterfaceVersion; a module of
// another version is refused, never called) and the factory that makes a player. Everything
// else it uses of the client (dialogs, assets, logs) it takes from the program that opens it.

#include "model/json_map.h"

#include <QString>
#include <QStringList>

class QWidget;

struct WebPlayerRequest
{
    QString streamUrl;
    JsonMap clearKeys; // key id (hex) -> key (hex), as the link sent it
    QString referer;
    QString userAgent;
    QString pinnedCertificateFile; // AppConfig::pinnedCertificateFile()
};

namespace WebPlayerModule {

// Raised whenever WebPlayerRequest or the factory's contract changes.
inline constexpr int kInterfaceVersion = 2;
inline constexpr const char *kBaseName = "tavlion_web_player";
inline constexpr const char *kVersionSymbol = "tavlion_web_player_interface";
inline constexpr const char *kCreateSymbol = "tavlion_web_player_create";
using VersionFunction = int (*)();
// The player is a child widget of `parent`.
using CreateFunction = QWidget *(*)(const WebPlayerRequest &request, QWidget *parent);

struct Created
{
    QWidget *player = nullptr;
    QString error; // why there is no player, in words for the member
};

// Opens the module at first use (a failed opening is tried again next time) and makes a player.
// The player widget sends failed(QString code) when its stream cannot be played.
Created create(const WebPlayerRequest &request, QWidget *parent);

// Why the web engine would not start in this process, in words for the member; empty when it
// can. Run as root without its sandbox switched off, the engine ends the whole process the
// moment the first web view is made, so this is asked before that.
QString engineStartProblem();

// Where the module is looked for, in order: beside the executable, then the build folder.
QStringList searchPaths();
// Tests look elsewhere; an empty list restores the default. No effect once the module is open.
void setSearchPaths(const QStringList &folders);
bool isOpen();

} // namespace WebPlayerModule
