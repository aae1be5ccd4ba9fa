/*
 * Applies palette colours to whichever component the selected type calls for. Start and the
 * recolour event both lead to RecolourScene, which first makes sure that a palette exists, then
 * writes the part's colours and finally the ambient light. Surface types write to the mesh
 * renderer's shared material, the others to their own renderer, text or aim line. A missing
 * component is reported through one helper and does not stop the ambient light from being set.
 */
#include "gameplay/Palettes/Recolour.h"

#include <string>

#include "engine/io/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"
#include "gameplay/AimLine/DottedLineRender.h"
#include "gameplay/Game/GameManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Palettes/ProjectPaletteManager.h"
#include "slicing/engine/GvSliceableBase.h"

ENGINE_REGISTER_COMPONENT(Recolour, "Recolour");

void Recolour::Reflect(Engine::FieldList& f) {
    f.Field("m_recolourType", &Recolour::m_recolourType);
}

void Recolour::Awake() {
    // The handler captures this object, so it is added under a key made from it; OnDestroy needs
    // the same key to remove it before the object goes away.
    GameplayEvents::RecolourEvent.Add(Engine::HandlerKey(this), [this] { RecolourScene(); });
}

void Recolour::Start() {
    RecolourScene();
}

void Recolour::OnDestroy() {
    GameplayEvents::RecolourEvent.Remove(Engine::HandlerKey(this));
}

void Recolour::Missing(const char* component) {
    // The flag is never reset, so repeated recolour events do not repeat the warning. It covers
    // the whole component: a Slicer lacking both its material and its cut-face material logs only
    // the first.
    if (m_reportedMissing) return;
    m_reportedMissing = true;
    Engine::Log::Warning("Recolour on '" + gameObject()->name() + "' needs a " + component +
                         " on its object: add one or change its type");
}

void Recolour::RecolourScene() {
    ProjectPaletteManager* palettes = ProjectPaletteManager::Instance();
    // The level index is read anew for every colour, as the progress may move between them.
    auto level = [] { return GameManager::ProgressLevel(); };
    // The optionals below are dereferenced without a test of their own, so this check has to stay
    // ahead of them. Returning here also leaves the ambient light untouched.
    if (!palettes || !palettes->GetPalette(level())) return;

    // Gives null and logs if either the renderer or its material is absent, so the cases below
    // need only skip their writes.
    auto sharedMaterial = [this]() -> std::shared_ptr<Engine::Material> {
        auto* renderer = GetComponent<Engine::MeshRenderer>();
        std::shared_ptr<Engine::Material> material =
            renderer ? renderer->sharedMaterial() : nullptr;
        if (!material) Missing("mesh renderer with a material");
        return material;
    };
    switch (m_recolourType) {
        case Type::Walls:
            if (auto m = sharedMaterial()) {
                // Element 0 goes to _Colour1 and element 1 to _Colour2; the names must match the
                // properties of the material's shader.
                m->SetColor("_Colour1", (*palettes->GetWallColours(level()))[0]);
                m->SetColor("_Colour2", (*palettes->GetWallColours(level()))[1]);
            }
            break;
        // Platforms take no colour of their own, but still reach the ambient light after the
        // switch.
        case Type::Platforms:
            break;
        // The braces keep the variables declared in this case local, since a jump to a later case
        // label may not pass over their initialisation.
        case Type::Slicer: {
            if (auto m = sharedMaterial()) {
                m->SetColor("_Colour1", (*palettes->GetSliceableColours(level()))[0]);
                m->SetColor("_Colour2", (*palettes->GetSliceableColours(level()))[1]);
            }
            // The cut-face material belongs to the sliceable, not to the mesh renderer, so it is
            // coloured even when the outer material is missing.
            auto* sliceable = GetComponent<Gorvane::ObjectSlicer::GvSliceableBase>();
            const std::shared_ptr<Engine::Material> cap =
                sliceable ? sliceable->defaultSliceMaterial() : nullptr;
            if (cap) {
                cap->SetColor("_Colour1", (*palettes->GetSliceableInsideColours(level()))[0]);
                cap->SetColor("_Colour2", (*palettes->GetSliceableInsideColours(level()))[1]);
            } else {
                Missing("sliceable with a cut-face material");
            }
            break;
        }
        case Type::Floor:
            if (auto m = sharedMaterial()) m->SetColor(*palettes->GetFloorColour(level()));
            break;
        // The cannon is the one part with three colours, so its material needs _Colour3 as well.
        case Type::Cannon:
            if (auto m = sharedMaterial()) {
                m->SetColor("_Colour1", (*palettes->GetCannonColours(level()))[0]);
                m->SetColor("_Colour2", (*palettes->GetCannonColours(level()))[1]);
                m->SetColor("_Colour3", (*palettes->GetCannonColours(level()))[2]);
            }
            break;
        case Type::CannonArrow:
            if (auto* sprite = GetComponent<Engine::SpriteRenderer>())
                sprite->SetColor(*palettes->GetCannonArrowColour(level()));
            else
                Missing("sprite renderer");
            break;
        case Type::CannonCurveLine:
            // Its own material: the curve line's colour is not shared.
            if (auto* line = GetComponent<Engine::LineRenderer>())
                line->material()->SetColor(*palettes->GetCannonCurveLineColour(level()));
            else
                Missing("line renderer");
            break;
        // The aim line draws its own dots, so the colour goes to that component rather than to a
        // material.
        case Type::CannonDottedLine:
            if (auto* aim = GetComponent<DottedLineRender>())
                aim->SetDotColour(*palettes->GetCannonDottedLineColour(level()));
            else
                Missing("DottedLineRender");
            break;
        case Type::BulletTrail:
            if (auto* trail = GetComponent<Engine::TrailRenderer>())
                trail->SetStartColor(*palettes->GetBulletTrailColour(level()));
            else
                Missing("trail renderer");
            break;
        case Type::BulletCount:
            if (auto* text = GetComponent<Engine::Text>())
                text->SetColor(*palettes->GetBulletCountColour(level()));
            else
                Missing("UI text");
            break;
    }
    // Runs for each type, so several parts in a scene set the same scene-wide value again from the
    // current level's palette.
    Engine::RenderSettings::SetAmbientLight(*palettes->GetAmbientLightColour(level()));
}
