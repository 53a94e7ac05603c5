// The plan as one self-contained HTML page: the scene as JSON, and the script and style that
// draw it in the browser (plan_page.js, plan_page.css, carried in the program). The page
// fetches nothing: its content security policy allows no request at all.
#pragma once

#include <string>

#include "viewer/plan_scene.h"

namespace sb {

std::string plan_page(const PlanScene& scene);

}  // namespace sb
