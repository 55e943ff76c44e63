#pragma once

// The client's common headers and the test library's, compiled once for the test programs.

#include "precompiled.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
