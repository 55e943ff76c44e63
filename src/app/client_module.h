#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class MainWindow;
class QObject;

// The program is two parts. The executable holds only what the window's first frame needs: the
// application object, the window, and a picture of an earlier start's first frame. The client
// module holds the rest (screens, stores, network), and is opened once that frame is on the
// screen, so a start does not wait for the libraries behind it.
struct ClientStart
{
    // Shown, with the picture, when the executable could draw the first frame; else null and the
    // module makes the window.
    std::unique_ptr<MainWindow> window;
    // Where the module keeps a picture of its own first frame when there was no usable one,
    // and under which key; an empty key takes none.
    QString snapshotPath;
    QByteArray snapshotKey;
};

namespace ClientModule {

inline constexpr int kInterfaceVersion = 1;
inline constexpr const char *kVersionSymbol = "tavlion_client_interface";
inline constexpr const char *kStartSymbol = "tavlion_client_start";
using VersionFunction = int (*)();
// Starts the client on the running application; returns what lives as long as it, to be deleted
// before the application object.
using StartFunction = QObject *(*)(ClientStart &);

// The module's file beside the program.
QString path();

// Opens the module and starts the client; null, with `error` set, when it cannot.
QObject *start(ClientStart &start, QString *error);

} // namespace ClientModule
