#!/usr/bin/env bash
# The bash completion of both tools offers, for every command, exactly the options that the
# command's --help lists, so that the two cannot drift apart.
set -euo pipefail
bin="$1"
completions="$2"

# Stand-ins for the bash-completion helpers the scripts call.
_init_completion() {
    words=("${COMP_WORDS[@]}")
    cword=$COMP_CWORD
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
}
_filedir() { COMPREPLY=(FILE); }

failed=0
check_tool() {
    local tool=$1 function=$2 command offered listed
    # shellcheck source=/dev/null
    source "$completions/$tool"
    COMP_WORDS=("$tool" "")
    COMP_CWORD=1
    "$function"
    for command in "${COMPREPLY[@]}"; do
        COMP_WORDS=("$tool" "$command" "--")
        COMP_CWORD=2
        "$function"
        offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
        listed=$("$bin/$tool" "$command" --help |
            sed -n 's/^  \(-h,\)\{0,1\}\(--[a-z0-9-]*\).*/\2/p' | sort)
        if [ "$offered" != "$listed" ]; then
            echo "$tool $command: completion offers" $offered "but --help lists" $listed >&2
            failed=1
        fi
    done
    [ "${#COMPREPLY[@]}" -gt 0 ] || { echo "$tool: no commands completed" >&2; failed=1; }
}
check_tool stockvane-cli _stockvane_cli
check_tool stockvane-priceserver _stockvane_priceserver

COMP_WORDS=(stockvane-cli movers --period "")
COMP_CWORD=3
_stockvane_cli
[ "${COMPREPLY[*]}" = "day week month quarter year 2years 3years" ] || {
    echo "--period values: ${COMPREPLY[*]}" >&2
    failed=1
}
exit $failed
