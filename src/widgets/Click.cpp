#include "widgets/Click.h"

namespace vorlane {

void Click::Invoke(Ref<Node> source) const {
    const bool ownerIsGone = owner.Id() != 0 && !owner;
    if (call && !ownerIsGone) call(source);
}

ClickArgument Click::Argument(Ref<Node> source) const {
    if (passes == Passes::Source) return source;
    if (passes == Passes::SiblingIndex) return static_cast<std::int64_t>(source->SiblingIndex());
    return argument;
}

void ClickList::Set(Click click) {
    Clear();
    Add(std::move(click));
}

void ClickList::Add(Click click) {
    if (click) clicks.push_back(std::move(click));
}

void ClickList::Invoke(Ref<Node> source) const {
    for (const Click& click : std::vector(clicks)) click.Invoke(source);
}

}  // namespace vorlane
