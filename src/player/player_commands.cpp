/*
 * Forwards each control request unchanged to the player, one call per request; the QPointer goes
 * null when the player is destroyed, so every request afterwards does nothing.
 */
#include "player/player_commands.h"

#include "player/mpv_player.h"

PlayerCommands::PlayerCommands(MpvPlayer *player) : m_player(player) {}

void PlayerCommands::play()
{
    if (m_player)
        m_player->play();
}

void PlayerCommands::pause()
{
    if (m_player)
        m_player->pause();
}

void PlayerCommands::playOrPause()
{
    if (m_player)
        m_player->playOrPause();
}

void PlayerCommands::seek(qint64 positionMs)
{
    // No completion callback is passed, so nobody is told when the picture at the new position is
    // ready or the seek failed.
    if (m_player)
        m_player->seek(positionMs);
}

void PlayerCommands::setVolume(double volume)
{
    if (m_player)
        m_player->setVolume(volume);
}

void PlayerCommands::next()
{
    if (m_player)
        m_player->next();
}

void PlayerCommands::previous()
{
    if (m_player)
        m_player->previous();
}
