/*
 * Builds the page widget of a functional feature and joins it to the backend in both directions:
 * the requests a page emits go to the backend's slots, and the raw reply bytes come back to the
 * page's decodeData. Each case picks the reply signal of its own feature, so a page is not handed
 * another kind's data. The connections name signals and slots as strings, so a misspelt one still
 * compiles and fails only at run time.
 */
#include "featurepages.h"

#include "cdatabackend.h"
#include "cfunctionalfeature.h"

#include "cerrortablewidget.h"
#include "ciomappingwidget.h"
#include "cprogramtablewidget.h"

namespace FeaturePages {

// The page is made without a parent, so the caller takes ownership of it.
CBaseWidget *create(const CFunctionalFeature &feature, CDataBackend *backend)
{
    switch (feature.type) {
    case CFunctionalFeature::FEATURE_ERROR_LOG: {
        auto *page = new CErrorTableWidget(feature, nullptr);
        QObject::connect(page, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
        QObject::connect(backend, SIGNAL(errorLogResponse(QByteArray)), page, SLOT(decodeData(QByteArray)));
        return page;
    }
    case CFunctionalFeature::FEATURE_IO_MAPPING: {
        auto *page = new CIOMappingWidget(feature, nullptr);
        page->setModel(nullptr);
        QObject::connect(backend, SIGNAL(ioMappingResponse(QByteArray)), page, SLOT(decodeData(QByteArray)));
        QObject::connect(page, SIGNAL(buildRequest(CRequest)), backend, SLOT(buildRequest(CRequest)));
        // A page that cannot write says so in the communication log.
        QObject::connect(page, SIGNAL(logMessage(QString)), backend, SIGNAL(log(QString)));
        return page;
    }
    case CFunctionalFeature::FEATURE_PROGRAMME: {
        auto *page = new CProgramTableWidget(feature, nullptr);
        page->setModel(nullptr);
        page->setTranslations(backend->translations());
        QObject::connect(backend, SIGNAL(programDataResponse(QByteArray)), page, SLOT(decodeData(QByteArray)));
        // Time programmes pass their requests on as one list, where the other pages emit them
        // singly.
        QObject::connect(page, SIGNAL(buildRequests(QList<CRequest>)), backend, SLOT(buildRequests(QList<CRequest>)));
        return page;
    }
    default:
        // The clock belongs to the device information page; the data logger to the
        // process-data page.
        return nullptr;
    }
}

} // namespace FeaturePages
