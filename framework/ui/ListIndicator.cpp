/*
 * Builds and colours a row of dots, one per list entry, and remembers which one is selected. The
 * dots come either from Awake, which collects the child images, or from Init, which clones a
 * template; after that Show recolours them and Move steps through Show.
 */
#include "framework/ui/ListIndicator.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(ListIndicator)

void ListIndicator::Describe(eng::Fields<ListIndicator>& f) {
    f.Field("UsePrepared", &ListIndicator::UsePrepared)
        .Field("IndicatorObject", &ListIndicator::IndicatorObject)
        .Field("selectedColor", &ListIndicator::selectedColor)
        .Field("deselectedColor", &ListIndicator::deselectedColor);
}

void ListIndicator::Awake() {
    if (!UsePrepared) return;
    std::vector<eng::Image*> images;
    gameObject()->GetComponentsInChildren(images);
    for (eng::Image* image : images) dots.emplace_back(image);
    count = int(dots.size());
}

void ListIndicator::Init(int listNum) {
    // Existing dots make a second call return here, so the count of the first call stays in force.
    if (UsePrepared || !dots.empty()) return;
    eng::GameObject* dot = IndicatorObject.Get();
    if (!dot) return;
    count = listNum;
    for (int i = 0; i < listNum; ++i) {
        eng::GameObject* copy = eng::Instantiate(dot, dot->transform()->parent());
        copy->transform()->SetParent(transform(), true);
        copy->SetActive(true);
        dots.emplace_back(copy->GetComponent<eng::Image>());
    }
    dot->SetActive(false);
}

void ListIndicator::Show(int index) {
    selected = index;
    // Repainting the whole row means the previously selected dot needs no tracking, and an index
    // out of range leaves no dot highlighted.
    for (auto& d : dots)
        if (eng::Image* image = d.Get()) image->color = deselectedColor;
    if (index >= 0 && index < int(dots.size()))
        if (eng::Image* image = dots[size_t(index)].Get()) image->color = selectedColor;
}

void ListIndicator::Move(bool right) {
    const int next = selected + (right ? 1 : -1);
    // With 5 dots and 4 selected, a move right gives 5 and is held at 4, with no repaint.
    if (next >= count) {
        selected = count - 1;
    } else if (next < 0) {
        selected = 0;
    } else {
        Show(next);
    }
}

}  // namespace fw
