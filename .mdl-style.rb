# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# The Markdown style that make lint checks with mdl: every rule, but for
# these.
all
# Tables and commands are kept whole on their lines.
exclude_rule 'MD013'
# Nested lists are indented by two spaces, as the list's text is.
rule 'MD007', :indent => 2
# Ordered lists are numbered in full, so that they read as numbered in
# the source too.
rule 'MD029', :style => :ordered
# A file's first lines are its SPDX copyright and licence, in comments.
exclude_rule 'MD041'
