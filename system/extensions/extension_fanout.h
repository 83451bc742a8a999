#pragma once
// The requests that go to every module in load order: names, error texts and titles, error
// reports and error lines.

namespace kestrando {

// Fills the hooks of the names, the error report, the error texts and the evaluator.
void InstallExtensionFanOut();

}  // namespace kestrando
