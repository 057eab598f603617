#pragma once

class CBaseWidget;
class CDataBackend;
class CFunctionalFeature;

namespace FeaturePages {

// The page of a functional feature that has one (error log, I/O mapping, time programmes),
// wired to the backend; null for every other feature.
CBaseWidget *create(const CFunctionalFeature &feature, CDataBackend *backend);

} // namespace FeaturePages
