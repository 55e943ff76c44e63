#pragma once

class QAbstractScrollArea;

// Lists are dragged with the mouse as well as by touch (touch arrives as mouse presses);
// trackpads scroll through wheel events, which every scroll area takes anyway.
class MyCustomScrollBehavior
{
public:
    MyCustomScrollBehavior() = delete;

    // Lets the area's content be dragged with the left mouse button or a finger.
    static void apply(QAbstractScrollArea *area);
    static bool isApplied(const QAbstractScrollArea *area);
};
