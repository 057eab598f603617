#include "featurepages.h"

#include "cdatabackend.h"
#include "cfunctionalfeature.h"

// The feature pages are built apart from the main window; the tabs take each of them as soon
// as its header is part of the pages library.
#if __has_include("cerrortablewidget.h")
#include "cerrortablewidget.h"
#define KELVARA_HAS_ERROR_LOG_PAGE 1
#endif
#if __has_include("ciomappingwidget.h")
#include "ciomappingwidget.h"
#define KELVARA_HAS_IO_MAPPING_PAGE 1
#endif
#if __has_include("cprogramtablewidget.h")
#include "cprogramtablewidget.h"
#define KELVARA_HAS_PROGRAMME_PAGE 1
#endif

namespace FeaturePages {

CBaseWidget *create(const CFunctionalFeature &feature, CDataBackend *backend)
{
    Q_UNUSED(backend)
    switch (feature.type) {
#ifdef KELVARA_HAS_ERROR_LOG_PAGE
    case CFunctionalFeature::FEATURE_ERROR_LOG: {
        auto *page = new CErrorTableWidget(feature, nullptr);
        QObject::connect(page, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
        QObject::connect(backend, SIGNAL(errorLogResponse(QByteArray)), page, SLOT(decodeData(QByteArray)));
        return page;
    }
#endif
#ifdef KELVARA_HAS_IO_MAPPING_PAGE
    case CFunctionalFeature::FEATURE_IO_MAPPING: {
        auto *page = new CIOMappingWidget(feature, nullptr);
        page->setModel(nullptr);
        QObject::connect(backend, SIGNAL(ioMappingResponse(QByteArray)), page, SLOT(decodeData(QByteArray)));
        QObject::connect(page, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
        return page;
    }
#endif
#ifdef KELVARA_HAS_PROGRAMME_PAGE
    case CFunctionalFeature::FEATURE_PROGRAMME: {
        auto *page = new CProgramTableWidget(feature, nullptr);
        page->setModel(nullptr);
        page->setTranslations(backend->translations());
        QObject::connect(backend, SIGNAL(programDataResponse(QByteArray)), page, SLOT(decodeData(QByteArray)));
        QObject::connect(page, SIGNAL(buildRequests(QList<CRequest>)), backend, SLOT(buildRequests(QList<CRequest>)));
        return page;
    }
#endif
    default:
        // The clock belongs to the device information page; the data logger to the
        // process-data page.
        return nullptr;
    }
}

} // namespace FeaturePages
