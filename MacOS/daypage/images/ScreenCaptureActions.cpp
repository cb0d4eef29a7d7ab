#include "ScreenCaptureActions.h"

#include "ScreenCaptureElementViewController.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/capture/ScreenCaptureHelper.h"
#include "platform/appkit/Beep.h"
#include "platform/objectstore/Context.h"

ScreenCaptureActions::ScreenCaptureActions(ScreenCaptureElementViewController* controller)
    : m_controller(controller)
{
}

void ScreenCaptureActions::captureMainScreen()
{
    if (auto* element = dynamic_cast<ScreenCaptureElement*>(m_controller->element()))
        captured(ScreenCaptureHelper::captureScreen(element));
}

void ScreenCaptureActions::captureScreen(const QRectF& rect)
{
    if (auto* element = dynamic_cast<ScreenCaptureElement*>(m_controller->element()))
        captured(ScreenCaptureHelper::captureScreenRect(rect, element));
}

void ScreenCaptureActions::captured(ScreenCaptureElementItem* item)
{
    // The agent's capture menu reads the note as "a capture was taken today". The helper
    // logged why a capture failed.
    if (!item) {
        appkit::beep();
    } else if (ElementInfo* info = ElementInfo::elementInfoForElementClass(&ScreenCaptureElement::staticEntityClass())) {
        info->configuration()->setValue(DateAdditions::currentDiaryDate(), lastCaptureKey);
    }
    if (store::Context* context = m_controller->element() ? m_controller->element()->managedObjectContext() : nullptr)
        context->processPendingChanges();
}
