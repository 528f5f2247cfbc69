#include "ui/taon_document.h"

namespace taon {

TaonDocument::TaonDocument(QObject* parent) : QObject(parent) {}

void TaonDocument::SetStepOptions(const StepOptions& options)
{
    const StepSettings changed{options, settings_.listed};
    if (changed == settings_)
        return;
    settings_.options = options;
    Note(DocumentChange::StepOptions);
}

void TaonDocument::SetListed(ListedValues listed)
{
    if (listed == settings_.listed)
        return;
    settings_.listed = listed;
    Note(DocumentChange::Listed);
}

void TaonDocument::SetSettings(const StepSettings& settings)
{
    ChangeGroup group(*this);
    SetStepOptions(settings.options);
    SetListed(settings.listed);
}

void TaonDocument::SetFileCaption(const QString& caption)
{
    fileCaption_ = caption;
    Note(DocumentChange::FileCaption);
}

void TaonDocument::TakeTypedDt(Extended dt) { state_.taons.Dt = dt; }

void TaonDocument::Note(DocumentChanges what)
{
    if (groupDepth_ > 0) {
        pending_ |= what;
        return;
    }
    emit Changed(what);
}

TaonDocument::ChangeGroup::~ChangeGroup()
{
    if (--document_.groupDepth_ > 0 || !document_.pending_)
        return;
    const DocumentChanges what = document_.pending_;
    document_.pending_ = {};
    emit document_.Changed(what);
}

} // namespace taon
