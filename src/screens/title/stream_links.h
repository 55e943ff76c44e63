#pragma once

#include "model/movie_info.h"

#include <QString>

#include <optional>

class AppStores;
struct AppConfig;
class QWidget;

// The stream links of a title as the link choosers list and open them.
namespace StreamLinks {

// "S1 : 1080p, HD": server name, resolution and quality; a field the link lacks reads empty.
QString label(const MovieStreamingLinks &link);

// The address a link plays: its "url" decrypted, when that works and gives an absolute http or
// https address (a player must not be pointed at local files or scripts); nothing otherwise.
// Neither the cipher text nor the address is ever logged or reported.
std::optional<QString> playableAddress(const AppConfig &config, const std::optional<QString> &cipher);

// Opens the player on the link above the page of `context`, sliding in from the left. False,
// with nothing opened, when the link cannot be played.
bool play(AppStores &stores, QWidget *context, const MovieStreamingLinks &link, const QString &contentKind);

// What a chooser says when a link cannot be played.
QString cannotPlayText();

} // namespace StreamLinks
