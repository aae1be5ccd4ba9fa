/*
 * Ties the recording client's lifetime to the service locator: construction registers it,
 * destruction resets the locator.
 */
#include "RecordingBackend.h"

#include "core/Revovavo.h"

namespace BackendTest {

RecordingBackend::RecordingBackend() {
    TNCore::Revovavo::Instance().InitialiseServerRevovavo(this, nullptr);
}

RecordingBackend::~RecordingBackend() {
    // Clears the whole locator, including services registered by others.
    TNCore::Revovavo::Instance().Reset();
}

}  // namespace BackendTest
