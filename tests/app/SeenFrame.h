#pragma once
// The main window's layout members a user's eye reaches, for the journeys that check what it
// shows.

#include "app/MainFrame.h"
#include "app/MainFrameBase.h"

namespace termivo_journey
{

class SeenFrame : public Termivo::MainFrame
{
public:
    using MainFrameBase::m_boundaryPage;
    using MainFrameBase::m_legendBitmap;
    using MainFrameBase::m_legendLeftText;
    using MainFrameBase::m_legendRightText;
    using MainFrameBase::m_resultsParamsPanel;
    using MainFrameBase::m_sidePanel;
    using MainFrameBase::m_simulationPage;
};

} // namespace termivo_journey
