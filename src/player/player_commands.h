#pragma once

// What the player controls ask of the player, in one place: the controls read the player's
// state and follow its notifications directly, but every request goes through here, so a
// caller (a test, a diagnostic build) can see each request exactly as the controls made it.

#include <QPointer>

class MpvPlayer;

class PlayerCommands
{
public:
    explicit PlayerCommands(MpvPlayer *player);
    virtual ~PlayerCommands() = default;

    MpvPlayer *player() const { return m_player; }

    virtual void play();
    virtual void pause();
    virtual void playOrPause();
    // Absolute milliseconds, passed on as they are: what a target before the start or past
    // the end means is the player's business.
    virtual void seek(qint64 positionMs);
    virtual void setVolume(double volume);
    virtual void next();
    virtual void previous();

private:
    QPointer<MpvPlayer> m_player;
};
