# bash completion for keltra (installed as
# share/bash-completion/completions/keltra).
_keltra() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local command=${COMP_WORDS[1]}
    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W 'build run check tokens dump reference --help --version' -- "$cur")
        return
    fi
    case $prev in
        --target)
            mapfile -t COMPREPLY < <(compgen -W 'linux windows' -- "$cur"); return ;;
        --resource)
            # KIND, then NAME and FILE after commas: only the kind is offered.
            [[ $cur == *,* ]] && return
            mapfile -t COMPREPLY < <(compgen -S , -W 'bitmap icon cursor rtimage rcdata' -- "$cur")
            compopt -o nospace 2>/dev/null
            return ;;
        -o|--engine)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur"); compopt -o filenames 2>/dev/null
            return ;;
    esac
    local options= checks='-Werror -w -Wno-unused -Wno-undeclared -Wno-windows'
    case $command in
        build|run) options="--tokens --resource --engine --target $checks" ;;
        check) options="--target $checks" ;;
    esac
    case $command in build|tokens) options+=' -o' ;; esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    case $command in
        build|run|check|tokens)
            # Source files (and folders to reach them); any file after --tokens.
            if [[ " ${COMP_WORDS[*]} " == *" --tokens "* ]]; then
                mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            else
                mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.kb' -- "$cur")
            fi
            compopt -o filenames 2>/dev/null ;;
        dump)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur"); compopt -o filenames 2>/dev/null ;;
    esac
}
complete -F _keltra keltra
